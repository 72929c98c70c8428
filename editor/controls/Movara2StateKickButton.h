#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A momentary button drawn from a two-frame strip (frame 1 while pressed). Without a picture
// it draws nothing and serves as an invisible hot spot.
class Movara2StateKickButton : public juce::Button
{
public:
    explicit Movara2StateKickButton (const juce::String& name);

    // A null picture blanks the button but keeps the last frame size.
    void setImage (juce::Image image);

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    juce::Image image_;
    int frameWidth_ = 0;
    int frameHeight_ = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Movara2StateKickButton)
};
