/*
 * Gives sliders a fixed thumb radius and a track set between the picture's margins, with no text
 * box.
 */
#include "editor/lookandfeel/LookAndFeel_MovaraMMBVS.h"

namespace
{
// The fader pictures leave these margins above and below the thumb's travel.
constexpr int travelTop = 12;
constexpr int travelBottomMargin = 24;
constexpr int thumbRadius = 11;
}

int LookAndFeel_MovaraMMBVS::getSliderThumbRadius (juce::Slider&)
{
    return thumbRadius;
}

juce::Slider::SliderLayout LookAndFeel_MovaraMMBVS::getSliderLayout (juce::Slider& slider)
{
    const int height = slider.getHeight();
    // A 100 px slider gets 100 − 12 − 24 = 64 px of travel; below 36 px the jmax clamps the travel
    // to 0.
    const int travel = juce::jmax (0, height - juce::jmin (height, travelTop) - travelBottomMargin);

    juce::Slider::SliderLayout layout;
    layout.sliderBounds = { 0, travelTop, juce::jmax (slider.getWidth(), 0), travel };
    layout.textBoxBounds = {};
    return layout;
}
