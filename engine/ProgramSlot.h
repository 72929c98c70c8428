#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>

// One of the processor's twelve programs: two settings (A = 0, B = 1), each with the preset file
// it came from and the normalised values of the ten parameters in parameter order.
// The active setting and the values are written by the parameter listener, which may run on the
// audio thread, and read on the message thread, hence atomic. The preset paths are touched on
// the message thread only.
struct ProgramSlot
{
    static constexpr int numSettings = 2;
    static constexpr int numValues = 10;

    std::atomic<int32_t> activeChannel { 0 };
    juce::String presetPath[numSettings];
    std::atomic<float> values[numSettings][numValues] {};
};
