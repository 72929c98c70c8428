#include "editor/controls/Movara4StateButton.h"

#include "editor/controls/FrameStrip.h"

namespace
{
constexpr int numFrames = 4;
constexpr float disabledOpacity = 0.4f;
}

Movara4StateButton::Movara4StateButton (const juce::String& name)
    : juce::Button (name)
{
    // Nothing on the panel uses keys. A control that took the focus with a click would get it
    // back from JUCE whenever the window regains the X focus, even from behind an open panel:
    // the click hands the focus on to the panel or editor that holds the button instead.
    setWantsKeyboardFocus (false);
    setClickingTogglesState (true);
}

void Movara4StateButton::setImage (juce::Image image)
{
    FrameStrip::store (std::move (image), numFrames, image_, frameWidth_, frameHeight_);
    repaint();
}

int Movara4StateButton::getFrameHeight() const
{
    return image_.isValid() ? image_.getHeight() / numFrames : 0;
}

int Movara4StateButton::getFrameWidth() const
{
    return image_.isValid() ? image_.getWidth() : 0;
}

void Movara4StateButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    int frame = 0;

    if (getClickingTogglesState())
    {
        // A pressed button is always highlighted too, so the press needs no frame of its own.
        if (getToggleState())
            frame = shouldDrawButtonAsHighlighted ? 2 : 3;
        else
            frame = shouldDrawButtonAsHighlighted ? 1 : 0;
    }
    else
    {
        frame = shouldDrawButtonAsDown ? 2 : (shouldDrawButtonAsHighlighted ? 1 : 0);
    }

    drawFrame (g, frame);
}

void Movara4StateButton::drawFrame (juce::Graphics& g, int frame)
{
    if (image_.isNull())
        return;

    // isEnabled also reflects a disabled parent, so a disabled dialog dims its buttons too.
    g.setOpacity (isEnabled() ? 1.0f : disabledOpacity);

    FrameStrip::drawFrame (g, image_, frame, frameWidth_, frameHeight_, getLocalBounds());
}
