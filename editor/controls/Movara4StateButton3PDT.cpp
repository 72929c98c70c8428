#include "editor/controls/Movara4StateButton3PDT.h"

Movara4StateButton3PDT::Movara4StateButton3PDT (const juce::String& name)
    : Movara4StateButton (name)
{
    setClickingTogglesState (true);
}

void Movara4StateButton3PDT::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    // The strip holds released/pressed pairs: the LED (toggle) picks the pair, the press the frame.
    int frame = 0;

    if (getClickingTogglesState())
        frame = (shouldDrawButtonAsDown ? 1 : 0) + (getToggleState() ? 2 : 0);

    drawFrame (g, frame);
}
