#include "editor/controls/MovaraVerticalSlider.h"

MovaraVerticalSlider::MovaraVerticalSlider (const juce::String& name)
    : juce::Slider (name)
{
    setSliderStyle (juce::Slider::LinearVertical);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    setRange (0.0, 1.0, 0.00001);
}

void MovaraVerticalSlider::paint (juce::Graphics& g)
{
    // The picture carries the whole look, so the slider's own track and thumb are never drawn.
    if (backgroundImage_.isValid())
        g.drawImageAt (backgroundImage_, 0, 0);
}
