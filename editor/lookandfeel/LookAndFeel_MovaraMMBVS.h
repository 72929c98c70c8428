#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Fixes the fader's mouse travel to the part of its picture where the thumb moves.
class LookAndFeel_MovaraMMBVS : public juce::LookAndFeel_V3
{
public:
    LookAndFeel_MovaraMMBVS() = default;

    int getSliderThumbRadius (juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeel_MovaraMMBVS)
};
