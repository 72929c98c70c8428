#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// The processor's record of one parameter, made once right after the parameter is built.
// maxValue scales a stored value to its XML text: 0 marks the on/off switch, 2 the three-way
// choice (choices minus one), 1 the float parameters.
struct ParameterDescriptor
{
    int32_t parameterIndex = 0;
    juce::String name;
    int32_t maxValue = 0;
    bool isChoice = false;
    // Plain value at construction: the switch as 0 or 1, the choice as its index.
    float defaultValue = 0.0f;
};
