#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A lever switch with three positions drawn from a three-frame strip. Its value moves in equal
// steps from 0 to 1; a short mouse travel (the drag length) covers the whole range.
class MovaraVerticalSwitchJ5 : public juce::Slider
{
public:
    explicit MovaraVerticalSwitchJ5 (const juce::String& name);

    // A valid picture gives three positions (range 0..1 in steps of 0.5); a null one leaves no
    // positions and keeps range and frame size.
    void setImage (juce::Image image);

    void setState (int state);
    int getState() const;
    int getNumStates() const { return numStates_; }

    void setDragLength (double pixels);
    // True: the frame follows the value's proportion; false: it follows the reverse.
    void setReversed (bool shouldBeReversed);

    void setSwitchRange (double minimum, double maximum, double interval);
    double getSwitchValue() const;
    void setSwitchValue (double value);

    void paint (juce::Graphics&) override;
    double proportionOfLengthToValue (double proportion) override;
    double valueToProportionOfLength (double value) override;

private:
    juce::Image image_;
    int numStates_ = 0;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    double dragLength_ = 1.0;
    bool reversed_ = true;
    bool invertedDrag_ = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MovaraVerticalSwitchJ5)
};
