#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A toggle drawn from a four-frame strip with hover faces; dimmed while disabled.
class Movara4StateButton : public juce::Button
{
public:
    explicit Movara4StateButton (const juce::String& name);

    // A null picture blanks the button but keeps the last frame size.
    void setImage (juce::Image image);

    // Worked out from the picture itself, 0 without one.
    virtual int getFrameHeight() const;
    virtual int getFrameWidth() const;

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    // Draws frame `frame` over the whole button at the opacity that the enabled state asks for.
    void drawFrame (juce::Graphics&, int frame);

private:
    juce::Image image_;
    int frameWidth_ = 0;
    int frameHeight_ = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Movara4StateButton)
};
