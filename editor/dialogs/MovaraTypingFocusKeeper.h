#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Keeps the keyboard focus with a text box that the user has just clicked into. A click on the
// plug-in's window gives that window the X focus, but a host may take the focus back for one of
// its own windows right after it (it handles the click's focus changes in its own order, and
// the window manager in another): the keys the user types then go to the host, and are lost to
// the box or taken as the host's shortcuts. So for a while after a click into a box that takes
// keys, a window that finds itself without the X focus takes it back and gives it to the box:
// once per click, so that a host that insists is never fought in a loop, and only while the
// pointer has stayed over the window since the click, so that a click into another window is the
// user's own choice. A box behind an open panel is never given the focus.
class MovaraTypingFocusKeeper : private juce::MouseListener,
                                private juce::FocusChangeListener,
                                private juce::Timer
{
public:
    // Watches the clicks on the component and all its children; the component's window is the
    // one whose focus is kept.
    explicit MovaraTypingFocusKeeper (juce::Component& window);
    ~MovaraTypingFocusKeeper() override;

    // How long after a click's press, after its release, and after the window first has the X
    // focus from it, a lost focus is taken back.
    static constexpr int watchMs = 1500;

private:
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void globalFocusChanged (juce::Component*) override;
    void timerCallback() override;

    void checkFocus();
    void stopWatching();
    bool pointerIsOverWindow() const;
    static juce::TextEditor* textBoxHolding (juce::Component* clicked);

    juce::Component& window_;
    juce::Component::SafePointer<juce::TextEditor> box_;
    juce::uint32 watchUntil_ = 0;
    bool focusSeenSinceClick_ = false;

    JUCE_DECLARE_NON_COPYABLE (MovaraTypingFocusKeeper)
};
