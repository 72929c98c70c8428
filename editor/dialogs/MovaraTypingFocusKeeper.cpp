#include "editor/dialogs/MovaraTypingFocusKeeper.h"

namespace
{
// Often enough that a key typed right after the click finds the focus back; the X query it costs
// runs only for a moment after a click into a box.
constexpr int checkIntervalMs = 10;
} // namespace

MovaraTypingFocusKeeper::MovaraTypingFocusKeeper (juce::Component& window) : window_ (window)
{
    window_.addMouseListener (this, true);
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

MovaraTypingFocusKeeper::~MovaraTypingFocusKeeper()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    window_.removeMouseListener (this);
}

juce::TextEditor* MovaraTypingFocusKeeper::textBoxHolding (juce::Component* clicked)
{
    // A click lands on the box or on one of its inner parts (its viewport, its text).
    for (auto* c = clicked; c != nullptr; c = c->getParentComponent())
        if (auto* box = dynamic_cast<juce::TextEditor*> (c))
            return box;

    return nullptr;
}

void MovaraTypingFocusKeeper::mouseDown (const juce::MouseEvent& event)
{
    auto* box = textBoxHolding (event.eventComponent);

    if (box == nullptr || box->isReadOnly() || ! box->isEnabled() || ! box->getWantsKeyboardFocus())
    {
        stopWatching();
        return;
    }

    box_ = box;
    focusSeenSinceClick_ = false;
    watchUntil_ = juce::Time::getMillisecondCounter() + (juce::uint32) watchMs;
    startTimer (checkIntervalMs);
}

void MovaraTypingFocusKeeper::mouseUp (const juce::MouseEvent&)
{
    // A host may act on the release rather than on the press.
    if (box_ != nullptr && isTimerRunning())
        watchUntil_ = juce::Time::getMillisecondCounter() + (juce::uint32) watchMs;
}

void MovaraTypingFocusKeeper::mouseExit (const juce::MouseEvent& event)
{
    // The pointer on its way to another window: a focus lost after this is the user's choice,
    // even when the pointer is back over this window by the time the loss is seen.
    if (! window_.getScreenBounds().contains (event.getScreenPosition()))
        stopWatching();
}

void MovaraTypingFocusKeeper::globalFocusChanged (juce::Component*)
{
    // JUCE's word that the window lost the focus comes before the next check is due.
    if (isTimerRunning())
        checkFocus();
}

void MovaraTypingFocusKeeper::timerCallback()
{
    checkFocus();
}

void MovaraTypingFocusKeeper::stopWatching()
{
    stopTimer();
    box_ = nullptr;
}

bool MovaraTypingFocusKeeper::pointerIsOverWindow() const
{
    return window_.getScreenBounds().contains (juce::Desktop::getMousePosition());
}

void MovaraTypingFocusKeeper::checkFocus()
{
    auto* peer = window_.getPeer();

    // Each look also asks where the pointer is: once it was seen outside the window, the watch
    // ends, so that a late look never takes back a focus that the user gave another window.
    if (box_ == nullptr || peer == nullptr || ! box_->isShowing() || box_->isCurrentlyBlockedByAnotherModalComponent()
        || juce::Time::getMillisecondCounter() > watchUntil_ || ! pointerIsOverWindow())
    {
        stopWatching();
        return;
    }

    // The X server's own answer: JUCE's record of the focus lags behind its event queue, and
    // misses a focus that left before JUCE read the event that brought it.
    if (peer->isFocused())
    {
        // A loaded window manager can hand the window the focus from the click long after the
        // release: the host's taking it back follows that moment, so the watch runs from there.
        if (! focusSeenSinceClick_)
        {
            focusSeenSinceClick_ = true;
            watchUntil_ = juce::Time::getMillisecondCounter() + (juce::uint32) watchMs;
        }

        return;
    }

    auto* box = box_.getComponent();
    stopWatching();
    peer->grabFocus();
    box->grabKeyboardFocus();
}
