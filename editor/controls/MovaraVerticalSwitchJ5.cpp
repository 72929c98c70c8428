/*
 * Turns a slider into a three-position lever. A valid strip snaps the 0..1 value to steps of 0.5,
 * one frame for each step. setState sets the value from a position index without notifying
 * listeners, and getState rounds it back. Painting maps the value's share of the range to a frame.
 * The two proportion overrides rescale mouse travel by the ratio of component height to drag
 * length, each undoing the other.
 */
#include "editor/controls/MovaraVerticalSwitchJ5.h"

#include "editor/controls/FrameStrip.h"

#include <cmath>

namespace
{
constexpr int positionsInStrip = 3;

// Mouse travel is scaled so that the whole range lies within the first dragLength_ pixels of the
// lever; a switch that has no height yet, or no usable drag length, maps like a plain slider.
double travelScale (int componentHeight, double dragLength)
{
    const double scale = componentHeight / dragLength;
    return (std::isfinite (scale) && scale > 0.0) ? scale : 1.0;
}
}

MovaraVerticalSwitchJ5::MovaraVerticalSwitchJ5 (const juce::String& name)
    : juce::Slider (name)
{
    setSliderStyle (juce::Slider::LinearVertical);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    setRange (0.0, 1.0, 0.0);
}

void MovaraVerticalSwitchJ5::setImage (juce::Image image)
{
    FrameStrip::store (std::move (image), positionsInStrip, image_, frameWidth_, frameHeight_);

    if (image_.isValid())
    {
        // The step is 1/(3−1) = 0.5, so only 0, 0.5 and 1 remain, one for each frame.
        setRange (0.0, 1.0, 1.0 / (positionsInStrip - 1));
        numStates_ = positionsInStrip;
    }
    else
    {
        numStates_ = 0;
    }

    repaint();
}

void MovaraVerticalSwitchJ5::setState (int state)
{
    // The state is not clamped here. State 2 of 3 gives 2/2 = 1.0; with fewer than two states the
    // value falls back to 0.
    if (numStates_ >= 2)
        setValue (static_cast<double> (state) / static_cast<double> (numStates_ - 1), juce::dontSendNotification);
    else
        setValue (0.0, juce::dontSendNotification);
}

int MovaraVerticalSwitchJ5::getState() const
{
    return juce::roundToInt ((numStates_ - 1) * getValue());
}

void MovaraVerticalSwitchJ5::setDragLength (double pixels)
{
    dragLength_ = pixels;
}

void MovaraVerticalSwitchJ5::setReversed (bool shouldBeReversed)
{
    reversed_ = shouldBeReversed;
    repaint();
}

void MovaraVerticalSwitchJ5::setSwitchRange (double minimum, double maximum, double interval)
{
    setRange (minimum, maximum, interval);
}

double MovaraVerticalSwitchJ5::getSwitchValue() const
{
    return getValue();
}

void MovaraVerticalSwitchJ5::setSwitchValue (double value)
{
    setValue (value, juce::dontSendNotification);
}

void MovaraVerticalSwitchJ5::paint (juce::Graphics& g)
{
    if (image_.isNull() || numStates_ <= 0)
        return;

    const double start = getMinimum();
    const double length = getMaximum() - start;
    const double p = length > 0.0 ? (getValue() - start) / length : 0.0;
    const double q = reversed_ ? p : 1.0 - p;

    // Rounding up shows frame 0 only at the minimum. With reversed_ true, 0.5 gives ceil(1.0) = 1,
    // and under a continuous range 0.1 already gives ceil(0.2) = 1.
    const int frame = juce::jlimit (0, numStates_ - 1, static_cast<int> (std::ceil ((numStates_ - 1) * q)));

    // Unlike the buttons and the fader, the lever is drawn at its frame's own size.
    FrameStrip::drawFrame (g, image_, frame, frameWidth_, frameHeight_, { frameWidth_, frameHeight_ });
}

double MovaraVerticalSwitchJ5::proportionOfLengthToValue (double proportion)
{
    const double s = travelScale (getHeight(), dragLength_);
    // With a height of 60 and a drag length of 20, s = 3. A proportion of 0.9 gives 3·0.1 = 0.3,
    // and any proportion at or below 2/3 clamps to 1.
    const double y = juce::jlimit (0.0, 1.0, invertedDrag_ ? s * (1.0 - proportion) : s * proportion);
    return juce::Slider::proportionOfLengthToValue (y);
}

double MovaraVerticalSwitchJ5::valueToProportionOfLength (double value)
{
    const double s = travelScale (getHeight(), dragLength_);
    const double z = juce::Slider::valueToProportionOfLength (value);
    // This is the inverse of the mapping above, so JUCE places the thumb where the value lies.
    // With s = 3, a value proportion of 0.3 gives 1 − 0.1 = 0.9.
    return invertedDrag_ ? 1.0 - z / s : z / s;
}
