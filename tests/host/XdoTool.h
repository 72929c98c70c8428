#pragma once

// Real input through the X server, as a user's mouse and keyboard make it: xdotool runs as a
// child process and sends its events with the XTEST extension, so the window manager sees
// them too (its click-to-focus, its grabs).
//
// A plug-in's popup menu runs a modal loop of the plug-in's own, inside the host's message
// loop: while it is open, the host's loop (and so this program's waiting) stands still. So
// the gestures that open a menu and the ones that follow are written into one script, played
// from a thread of its own while this program's message thread waits.
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace XdoTool
{
// False when xdotool is not installed.
bool isAvailable();

class Script
{
public:
    // A left-button click at a point of the screen. The button is held for a while: JUCE's
    // popup menus may ignore a press and release that come at once. After the release the
    // pointer moves one pixel aside and back, as a hand on a mouse never holds still. JUCE
    // reads its X events only when its connection has new data; an event that Xlib read during
    // one of JUCE's own round trips (its paint timer waits for the server that way) stays
    // queued until something else arrives. A user's next movement frees it at once; a script
    // that ends on a release, or waits after one for a menu, would leave it there.
    Script& click (juce::Point<int> screenPosition, int holdMs = 200);
    // The same, with an action run at the release, before the pointer moves on.
    Script& click (juce::Point<int> screenPosition, int holdMs, std::function<void()> atRelease);
    // Moves the pointer there, without a click.
    Script& moveTo (juce::Point<int> screenPosition);
    // Types the text into whatever window has the keyboard focus.
    Script& type (const juce::String& text);
    Script& wait (int milliseconds);
    // Waits until a visible window whose name matches the pattern exists (a menu that opens).
    // Each look is an xdotool search of its own, repeated until one finds the window: a search
    // walks the whole window tree, and a window that closes under it (a tooltip, a menu of
    // another moment) makes xdotool fail on the X error instead of looking further.
    Script& waitForWindowNamed (const juce::String& pattern);
    // Runs the action at this point of the script, on the thread that plays it (while this
    // program's message thread may be held by a plug-in's menu).
    Script& then (std::function<void()> action);

    // Plays the script and waits (pumping messages) until it is done; false when a step
    // failed or the whole took longer than the time allowed.
    bool run (int timeoutMs = 20000) const;

private:
    // One run of xdotool, (with a pattern) a wait for a window, or an action of the test's own.
    struct Step
    {
        juce::StringArray arguments;
        juce::String windowPattern;
        std::function<void()> action;
    };

    juce::StringArray& gestures();
    bool play (juce::uint32 deadline) const;

    std::vector<Step> steps;
};
}
