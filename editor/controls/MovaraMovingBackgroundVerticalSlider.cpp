#include "editor/controls/MovaraMovingBackgroundVerticalSlider.h"

#include "editor/controls/FrameStrip.h"

#include <cmath>

namespace
{
constexpr int filmStripFrames = 101;

// The fader moves in steps of 0.00001.
constexpr double stepsPerUnit = 100000.0;
}

MovaraMovingBackgroundVerticalSlider::MovaraMovingBackgroundVerticalSlider (const juce::String& name)
    : MovaraVerticalSlider (name)
{
    setLookAndFeel (&sliderLookAndFeel_);
}

MovaraMovingBackgroundVerticalSlider::~MovaraMovingBackgroundVerticalSlider()
{
    // The look-and-feel member dies before juce::Slider, which must not be left pointing at it.
    setLookAndFeel (nullptr);
}

void MovaraMovingBackgroundVerticalSlider::setImage (juce::Image image)
{
    backgroundImage_ = std::move (image);

    if (backgroundImage_.isValid())
    {
        numFrames_ = filmStripFrames;
        frameWidth_ = backgroundImage_.getWidth();
        frameHeight_ = backgroundImage_.getHeight() / filmStripFrames;
    }
    else
    {
        numFrames_ = 0;
        frameWidth_ = 0;
        frameHeight_ = 0;
    }

    repaint();
}

void MovaraMovingBackgroundVerticalSlider::paint (juce::Graphics& g)
{
    if (backgroundImage_.isNull() || numFrames_ <= 0)
        return;

    // The slider snaps by multiplying a step count with the step, which turns 0.99 into
    // 0.9900000000000001 and would show the top frame for it; counting the steps and dividing
    // gives back the decimal value that was set.
    const double value = std::round (getValue() * stepsPerUnit) / stepsPerUnit;

    // Rounding up keeps frame 0 for the value 0 alone: any value above zero moves the thumb.
    const double exactFrame = (numFrames_ - 1) * value;
    const int frame = juce::jlimit (0, numFrames_ - 1, static_cast<int> (std::ceil (exactFrame)));

    FrameStrip::drawFrame (g, backgroundImage_, frame, frameWidth_, frameHeight_, getLocalBounds());
}
