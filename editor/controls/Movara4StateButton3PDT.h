#pragma once

#include "editor/controls/Movara4StateButton.h"

// The footswitch: its face shows the press as well as the latched state, never the hover.
class Movara4StateButton3PDT : public Movara4StateButton
{
public:
    explicit Movara4StateButton3PDT (const juce::String& name);

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Movara4StateButton3PDT)
};
