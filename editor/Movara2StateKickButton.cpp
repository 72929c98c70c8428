/*
 * A momentary button drawn from one image of two vertically stacked frames: the upper while
 * released, the lower while held, since clicking never latches.
 */
#include "editor/Movara2StateKickButton.h"

namespace
{
constexpr int numFrames = 2;
}

Movara2StateKickButton::Movara2StateKickButton (const juce::String& name)
    : juce::Button (name)
{
    setClickingTogglesState (false);
}

void Movara2StateKickButton::setImage (juce::Image image)
{
    image_ = std::move (image);

    if (image_.isValid())
    {
        frameWidth_ = image_.getWidth();
        // Halving rounds down, so an odd bottom row of the image is never shown.
        frameHeight_ = image_.getHeight() / numFrames;
    }

    repaint();
}

void Movara2StateKickButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    // Without a picture this is a hot spot: whatever lies behind it stays visible.
    if (image_.isNull())
        return;

    const int frame = shouldDrawButtonAsDown ? 1 : 0;

    g.drawImage (image_, 0, 0, getWidth(), getHeight(),
                 0, frame * frameHeight_, frameWidth_, frameHeight_);
}
