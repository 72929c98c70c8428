/*
 * Lets the host tests drive and inspect X11 windows without linking Xlib: the needed functions are
 * looked up at run time from libX11 and share one connection, used from the message thread. Clicks
 * go to a window as synthetic button events, pictures are read back pixel by pixel, and focus is
 * tested by walking up the window tree from the focused window. Taking the focus and recording
 * focus changes run on other threads, so each opens a connection of its own. A recorder's reader
 * thread writes FocusIn and FocusOut events into a locked log until the recorder is destroyed. The
 * public functions other than isAvailable call the loaded pointers unchecked, so isAvailable must
 * be true first.
 */
#include "HostEditorX11.h"

#include <atomic>
#include <chrono>
#include <dlfcn.h>
#include <mutex>
#include <poll.h>
#include <sstream>
#include <thread>

// Xlib's macros (None, KeyPress, Bool...) collide with JUCE's names: keep them in this file.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace HostEditorX11
{
namespace
{
// Owns libX11 opened with dlopen, a pointer for each function used, and the shared connection;
// RTLD_LOCAL keeps its symbols from resolving those of libraries loaded later.
struct Xlib
{
    Xlib()
    {
        library = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);

        // Without the library every pointer and the display stay null, so isUsable reports false.
        if (library == nullptr)
            return;

        load (openDisplay, "XOpenDisplay");
        load (closeDisplay, "XCloseDisplay");
        load (queryTree, "XQueryTree");
        load (free, "XFree");
        load (getWindowAttributes, "XGetWindowAttributes");
        load (sendEvent, "XSendEvent");
        load (sync, "XSync");
        load (getImage, "XGetImage");
        load (translateCoordinates, "XTranslateCoordinates");
        load (getInputFocus, "XGetInputFocus");
        load (setInputFocus, "XSetInputFocus");
        load (selectInput, "XSelectInput");
        load (pending, "XPending");
        load (nextEvent, "XNextEvent");
        load (connectionNumber, "XConnectionNumber");
        load (autoRepeatOff, "XAutoRepeatOff");

        // A null name opens the display named by the DISPLAY environment variable.
        if (openDisplay != nullptr)
            display = openDisplay (nullptr);
    }

    ~Xlib()
    {
        if (display != nullptr)
            closeDisplay (display);

        if (library != nullptr)
            dlclose (library);
    }

    // dlsym gives null for a name it cannot find, which leaves that pointer null and makes
    // isUsable false.
    template <typename Function>
    void load (Function& f, const char* name)
    {
        f = reinterpret_cast<Function> (dlsym (library, name));
    }

    bool isUsable() const
    {
        return display != nullptr && queryTree != nullptr && free != nullptr && getWindowAttributes != nullptr
               && sendEvent != nullptr && sync != nullptr && getImage != nullptr && translateCoordinates != nullptr
               && getInputFocus != nullptr && setInputFocus != nullptr && selectInput != nullptr && pending != nullptr
               && nextEvent != nullptr && connectionNumber != nullptr && autoRepeatOff != nullptr;
    }

    void* library = nullptr;
    Display* display = nullptr;
    Display* (*openDisplay) (const char*) = nullptr;
    int (*closeDisplay) (Display*) = nullptr;
    Status (*queryTree) (Display*, Window, Window*, Window*, Window**, unsigned int*) = nullptr;
    int (*free) (void*) = nullptr;
    Status (*getWindowAttributes) (Display*, Window, XWindowAttributes*) = nullptr;
    Status (*sendEvent) (Display*, Window, Bool, long, XEvent*) = nullptr;
    int (*sync) (Display*, Bool) = nullptr;
    XImage* (*getImage) (Display*, Drawable, int, int, unsigned int, unsigned int, unsigned long, int) = nullptr;
    Bool (*translateCoordinates) (Display*, Window, Window, int, int, int*, int*, Window*) = nullptr;
    int (*getInputFocus) (Display*, Window*, int*) = nullptr;
    int (*setInputFocus) (Display*, Window, int, Time) = nullptr;
    int (*selectInput) (Display*, Window, long) = nullptr;
    int (*pending) (Display*) = nullptr;
    int (*nextEvent) (Display*, XEvent*) = nullptr;
    int (*connectionNumber) (Display*) = nullptr;
    int (*autoRepeatOff) (Display*) = nullptr;
};

// A function-local static is built once, on first use, and closes its display and library at
// program exit.
Xlib& xlib()
{
    static Xlib instance;
    return instance;
}

// The first click gets 2000 with its release at 2030, the next 3000: the 30 ms inside a click
// stays far below the 1000 between clicks.
Time nextEventTime()
{
    // Far enough apart that no two clicks make a double-click.
    static Time time = 1000;
    return time += 1000;
}

// The root coordinates are set equal to the window ones, so a receiver that reads x_root and
// y_root sees window-relative numbers.
void sendButton (Window window, juce::Point<int> position, bool press, Time time)
{
    auto& x = xlib();
    XWindowAttributes attributes {};
    x.getWindowAttributes (x.display, window, &attributes);

    XEvent event {};
    auto& b = event.xbutton;
    b.type = press ? ButtonPress : ButtonRelease;
    b.display = x.display;
    b.window = window;
    b.root = attributes.root;
    b.subwindow = 0;
    b.time = time;
    b.x = position.x;
    b.y = position.y;
    b.x_root = position.x;
    b.y_root = position.y;
    // X reports the button state from before the event: no button down at the press, button 1
    // still down at the release.
    b.state = press ? 0 : Button1Mask;
    b.button = Button1;
    b.same_screen = True;

    // An empty event mask sends the event to the client that created the window.
    x.sendEvent (x.display, window, False, 0, &event);
}
// True when the window with the X keyboard focus is this window or lies inside it, asked on the
// given connection.
bool focusIsIn (Display* display, Window window)
{
    auto& x = xlib();
    Window focused = 0;
    int revertTo = 0;
    x.getInputFocus (display, &focused, &revertTo);

    // Walks up from the focused window: the focus may sit on a window inside this one.
    while (focused != 0 && focused != PointerRoot)
    {
        if (focused == window)
            return true;

        Window root = 0, parent = 0, *children = nullptr;
        unsigned int numChildren = 0;

        // A window that cannot be queried, such as one already destroyed, counts as not containing
        // the focus.
        if (x.queryTree (display, focused, &root, &parent, &children, &numChildren) == 0)
            return false;

        if (children != nullptr)
            x.free (children);

        // The walk stops at a top-level window, so the root window itself is never matched.
        if (parent == root)
            return false;

        focused = parent;
    }

    return false;
}

// A connection of its own, for a thread other than the message thread.
struct OwnConnection
{
    // A connection of its own keeps the thread off the shared Display; display is null when the
    // open fails, and callers check it.
    OwnConnection() : display (xlib().openDisplay (nullptr)) {}
    ~OwnConnection()
    {
        if (display != nullptr)
            xlib().closeDisplay (display);
    }

    Display* const display;
};

// Gives the text that the recorder writes for the detail field of a focus event.
const char* detailName (int detail)
{
    switch (detail)
    {
        case NotifyAncestor:
            return "Ancestor";
        case NotifyVirtual:
            return "Virtual";
        case NotifyInferior:
            return "Inferior";
        case NotifyNonlinear:
            return "Nonlinear";
        case NotifyNonlinearVirtual:
            return "NonlinearVirtual";
        case NotifyPointer:
            return "Pointer";
        case NotifyPointerRoot:
            return "PointerRoot";
        case NotifyDetailNone:
            return "DetailNone";
        default:
            return "?";
    }
}

// Normal mode adds nothing, so a plain change reads, for example, "plug-in FocusIn Nonlinear".
const char* modeName (int mode)
{
    switch (mode)
    {
        case NotifyNormal:
            return "";
        case NotifyGrab:
            return " (grab)";
        case NotifyUngrab:
            return " (ungrab)";
        case NotifyWhileGrabbed:
            return " (while grabbed)";
        default:
            return " (?)";
    }
}
} // namespace

bool isAvailable()
{
    return xlib().isUsable();
}

// Searches depth first, in the order that XQueryTree returns the children, and returns the first
// window with exactly that size, or 0 when there is none or the query fails; a child whose size
// matches is not searched below.
WindowId findDescendantOfSize (WindowId parent, int width, int height)
{
    auto& x = xlib();
    Window root = 0, parentOfParent = 0, *children = nullptr;
    unsigned int numChildren = 0;

    if (x.queryTree (x.display, parent, &root, &parentOfParent, &children, &numChildren) == 0)
        return 0;

    WindowId found = 0;

    for (unsigned int i = 0; i < numChildren && found == 0; ++i)
    {
        XWindowAttributes attributes {};

        if (x.getWindowAttributes (x.display, children[i], &attributes) != 0
            && attributes.width == width && attributes.height == height)
            found = children[i];
        else
            found = findDescendantOfSize (children[i], width, height);
    }

    if (children != nullptr)
        x.free (children);

    return found;
}

// The sync flushes both events to the server before returning, so the click is on its way when the
// caller goes on to pump messages.
void click (WindowId window, juce::Point<int> position)
{
    const auto time = nextEventTime();
    sendButton (window, position, true, time);
    sendButton (window, position, false, time + 30);
    xlib().sync (xlib().display, False);
}

juce::Image capture (WindowId window)
{
    auto& x = xlib();
    XWindowAttributes attributes {};

    if (x.getWindowAttributes (x.display, window, &attributes) == 0)
        return {};

    // ZPixmap gives one pixel value per point, read back with XGetPixel.
    auto* image = x.getImage (x.display, window, 0, 0, (unsigned int) attributes.width, (unsigned int) attributes.height, AllPlanes, ZPixmap);

    if (image == nullptr)
        return {};

    juce::Image result (juce::Image::RGB, attributes.width, attributes.height, false);

    for (int py = 0; py < attributes.height; ++py)
    {
        for (int px = 0; px < attributes.width; ++px)
        {
            const auto pixel = XGetPixel (image, px, py);
            // The shifts take the masks as 8 bits each at 16, 8 and 0, as on a 24-bit TrueColor
            // visual.
            result.setPixelAt (px, py, juce::Colour ((juce::uint8) ((pixel & image->red_mask) >> 16), (juce::uint8) ((pixel & image->green_mask) >> 8), (juce::uint8) (pixel & image->blue_mask)));
        }
    }

    // XGetPixel and XDestroyImage are macros that call through the image's own functions, so they
    // need no loaded pointer.
    XDestroyImage (image);
    return result;
}

// Translating the window's point (0, 0) into root coordinates gives its top-left corner on the
// screen.
juce::Point<int> screenPosition (WindowId window)
{
    auto& x = xlib();
    XWindowAttributes attributes {};
    x.getWindowAttributes (x.display, window, &attributes);

    int screenX = 0, screenY = 0;
    Window child = 0;
    x.translateCoordinates (x.display, window, attributes.root, 0, 0, &screenX, &screenY, &child);
    return { screenX, screenY };
}

void keysDoNotRepeat()
{
    // Auto-repeat is switched off for the whole server, not just this connection; the sync makes
    // it hold before any key is sent.
    xlib().autoRepeatOff (xlib().display);
    xlib().sync (xlib().display, False);
}

bool hasKeyboardFocus (WindowId window)
{
    return focusIsIn (xlib().display, window);
}

// Polls every 2 ms on a connection of its own, then gives the focus to taker whether or not it
// reached window; a timeout of 0 checks once and takes the focus at once. Returns whether window
// had the focus.
bool takeFocusOnceItReaches (WindowId window, WindowId taker, int timeoutMs)
{
    OwnConnection connection;

    if (connection.display == nullptr)
        return false;

    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    bool reached = false;

    while (! (reached = focusIsIn (connection.display, window)) && juce::Time::getMillisecondCounter() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (2));

    // RevertToParent makes the focus fall to the taker's parent if the taker disappears.
    xlib().setInputFocus (connection.display, taker, RevertToParent, CurrentTime);
    xlib().sync (connection.display, False);
    return reached;
}

// Selects FocusChangeMask on its own connection, so the focus events of the watched windows arrive
// there and are read by the reader thread; without a connection no thread starts, and notes are
// still logged.
struct FocusRecorder::Recording
{
    explicit Recording (const std::vector<std::pair<WindowId, std::string>>& windowsToWatch) : windows (windowsToWatch)
    {
        if (connection.display == nullptr)
            return;

        for (const auto& window : windows)
            xlib().selectInput (connection.display, window.first, FocusChangeMask);

        xlib().sync (connection.display, False);
        reader = std::thread ([this] { read(); });
    }

    ~Recording()
    {
        // The reader notices stop within one 20 ms poll, so join waits at most about that long.
        stop = true;

        if (reader.joinable())
            reader.join();
    }

    // Both the reader thread and the test's thread call this, hence the lock; each line is stamped
    // with the milliseconds since the recording began.
    void add (const std::string& line)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        lines << (juce::Time::getMillisecondCounter() - start) << " ms: " << line << "\n";
    }

    // Drains every queued event before each poll; the poll wakes on new data or after 20 ms, so
    // stop is checked.
    void read()
    {
        auto& x = xlib();
        pollfd readable { x.connectionNumber (connection.display), POLLIN, 0 };

        while (! stop)
        {
            while (x.pending (connection.display) > 0)
            {
                XEvent event {};
                x.nextEvent (connection.display, &event);

                if (event.type == FocusIn || event.type == FocusOut)
                    add (nameOf (event.xfocus.window) + (event.type == FocusIn ? " FocusIn " : " FocusOut ")
                         + detailName (event.xfocus.detail) + modeName (event.xfocus.mode));
            }

            poll (&readable, 1, 20);
        }
    }

    std::string nameOf (Window window) const
    {
        for (const auto& w : windows)
            if (w.first == window)
                return w.second;

        // Windows not in the list show by their number.
        return "window " + std::to_string (window);
    }

    const std::vector<std::pair<WindowId, std::string>> windows;
    // Members are initialised in declaration order, so start and the connection exist before the
    // constructor body starts the reader.
    const juce::uint32 start = juce::Time::getMillisecondCounter();
    OwnConnection connection;
    std::atomic<bool> stop { false };
    mutable std::mutex mutex;
    std::ostringstream lines;
    std::thread reader;
};

FocusRecorder::FocusRecorder (const std::vector<std::pair<WindowId, std::string>>& windows)
    : recording (std::make_unique<Recording> (windows))
{
}

FocusRecorder::~FocusRecorder() = default;

void FocusRecorder::note (const std::string& text)
{
    // The parentheses set the test's own notes apart from the X events in the log.
    recording->add ("(" + text + ")");
}

std::string FocusRecorder::events() const
{
    const std::lock_guard<std::mutex> lock (recording->mutex);
    const auto text = recording->lines.str();
    // An empty log is reported in words, so a failure message never shows a blank list.
    return text.empty() ? "no focus changes\n" : text;
}
}
