#pragma once

// What the host tests need from the X server to reach into a plug-in's own window: the
// plug-in's editor runs on its own copy of JUCE in its own X window (embedded with XEmbed),
// so its components are out of the host's reach; only X events and pixels get through.
// libX11 is opened at run time: JUCE does the same, and the test program does not link it.
#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace HostEditorX11
{
using WindowId = unsigned long;

// False when there is no X server or no libX11.
bool isAvailable();

// The first window below parent (at any depth) with exactly this size; 0 when there is none.
WindowId findDescendantOfSize (WindowId parent, int width, int height);

// A left-button press and release at a point of the window, delivered to the program that
// made the window, as the X server delivers a real click.
void click (WindowId window, juce::Point<int> position);

// The window's pixels as the X server shows them.
juce::Image capture (WindowId window);

// Where the window's top-left corner lies on the screen.
juce::Point<int> screenPosition (WindowId window);

// Keys held down do not repeat: xdotool holds each key for a moment, and on a loaded machine
// that moment can outlast the X server's delay before a held key repeats ("LLLive Set").
void keysDoNotRepeat();

// True when the window with the X keyboard focus is this window or lies inside it.
bool hasKeyboardFocus (WindowId window);

// Waits (up to the time given) until the window, or one inside it, has the X keyboard focus, then
// gives the focus to another window, as a host does that takes the focus back for a window of
// its own. Runs on a connection of its own, so any thread may call it; false when the first
// window never had the focus.
bool takeFocusOnceItReaches (WindowId window, WindowId taker, int timeoutMs);

// Records the X focus changes of some windows from the moment it is made, on a connection and a
// thread of its own, to say what happened when a test fails: "plug-in FocusIn Nonlinear".
class FocusRecorder
{
public:
    // The windows, each with the name it is shown by.
    explicit FocusRecorder (const std::vector<std::pair<WindowId, std::string>>& windows);
    ~FocusRecorder();

    // Adds a line of the test's own, in its place among the events (from any thread).
    void note (const std::string& text);
    // Every event so far, one a line, each with its time since the recording began.
    std::string events() const;

private:
    struct Recording;
    std::unique_ptr<Recording> recording;
};
}
