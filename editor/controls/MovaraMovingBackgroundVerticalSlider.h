#pragma once

#include "editor/controls/MovaraVerticalSlider.h"
#include "editor/lookandfeel/LookAndFeel_MovaraMMBVS.h"

// The fader: a 101-frame film strip whose frame follows the value.
class MovaraMovingBackgroundVerticalSlider : public MovaraVerticalSlider
{
public:
    explicit MovaraMovingBackgroundVerticalSlider (const juce::String& name);
    ~MovaraMovingBackgroundVerticalSlider() override;

    // A null picture blanks the fader and clears its frame count and size.
    void setImage (juce::Image image);

    void paint (juce::Graphics&) override;

private:
    LookAndFeel_MovaraMMBVS sliderLookAndFeel_;
    int numFrames_ = 0;
    int frameWidth_ = 0;
    int frameHeight_ = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MovaraMovingBackgroundVerticalSlider)
};
