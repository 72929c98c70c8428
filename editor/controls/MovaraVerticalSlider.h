#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A vertical 0..1 slider without a text box that draws a background picture.
class MovaraVerticalSlider : public juce::Slider
{
public:
    explicit MovaraVerticalSlider (const juce::String& name);

    void paint (juce::Graphics&) override;

protected:
    juce::Image thumbImage_;
    juce::Image backgroundImage_;
    int thumbHeight_ = 0;
    int thumbWidth_ = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MovaraVerticalSlider)
};
