#include "editor/controls/Movara2StateButton.h"

#include "editor/controls/FrameStrip.h"

namespace
{
constexpr int numFrames = 2;
}

Movara2StateButton::Movara2StateButton (const juce::String& name)
    : juce::Button (name)
{
    // Nothing on the panel uses keys. A control that took the focus with a click would get it
    // back from JUCE whenever the window regains the X focus, even from behind an open panel:
    // the click hands the focus on to the panel or editor that holds the button instead.
    setWantsKeyboardFocus (false);
    setClickingTogglesState (true);
}

void Movara2StateButton::setImage (juce::Image image)
{
    FrameStrip::store (std::move (image), numFrames, image_, frameWidth_, frameHeight_);
    repaint();
}

void Movara2StateButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    if (image_.isNull())
        return;

    // As a latching switch the face shows only the state; a plain push button shows the press.
    const bool showSecondFrame = getClickingTogglesState() ? getToggleState() : shouldDrawButtonAsDown;
    const int frame = showSecondFrame ? 1 : 0;

    FrameStrip::drawFrame (g, image_, frame, frameWidth_, frameHeight_, getLocalBounds());
}
