#include "editor/controls/Movara2StateKickButton.h"

#include "editor/controls/FrameStrip.h"

namespace
{
constexpr int numFrames = 2;
}

Movara2StateKickButton::Movara2StateKickButton (const juce::String& name)
    : juce::Button (name)
{
    // Nothing on the panel uses keys. A control that took the focus with a click would get it
    // back from JUCE whenever the window regains the X focus, even from behind an open panel:
    // the click hands the focus on to the panel or editor that holds the button instead.
    setWantsKeyboardFocus (false);
    setClickingTogglesState (false);
}

void Movara2StateKickButton::setImage (juce::Image image)
{
    FrameStrip::store (std::move (image), numFrames, image_, frameWidth_, frameHeight_);
    repaint();
}

void Movara2StateKickButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    // Without a picture this is a hot spot: whatever lies behind it stays visible.
    if (image_.isNull())
        return;

    const int frame = shouldDrawButtonAsDown ? 1 : 0;

    FrameStrip::drawFrame (g, image_, frame, frameWidth_, frameHeight_, getLocalBounds());
}
