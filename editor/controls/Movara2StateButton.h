#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A toggle drawn from a two-frame strip: frame 1 while the toggle state is on.
class Movara2StateButton : public juce::Button
{
public:
    explicit Movara2StateButton (const juce::String& name);

    // A null picture blanks the button but keeps the last frame size.
    void setImage (juce::Image image);

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    juce::Image image_;
    int frameWidth_ = 0;
    int frameHeight_ = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Movara2StateButton)
};
