/*
 * Draws a latching button from one image holding two equal frames stacked vertically; setImage
 * records the frame size and paintButton shows the lower frame while on.
 */
#include "editor/Movara2StateButton.h"

namespace
{
constexpr int numFrames = 2;
}

Movara2StateButton::Movara2StateButton (const juce::String& name)
    : juce::Button (name)
{
    setClickingTogglesState (true);
}

void Movara2StateButton::setImage (juce::Image image)
{
    image_ = std::move (image);

    if (image_.isValid())
    {
        frameWidth_ = image_.getWidth();
        // Integer division drops an odd last row: an image 61 pixels high gives 30-pixel frames.
        frameHeight_ = image_.getHeight() / numFrames;
    }

    repaint();
}

void Movara2StateButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    if (image_.isNull())
        return;

    // As a latching switch the face shows only the state; a plain push button shows the press.
    const bool showSecondFrame = getClickingTogglesState() ? getToggleState() : shouldDrawButtonAsDown;
    const int frame = showSecondFrame ? 1 : 0;

    // The chosen frame is scaled to fill the whole component.
    g.drawImage (image_, 0, 0, getWidth(), getHeight(),
                 0, frame * frameHeight_, frameWidth_, frameHeight_);
}
