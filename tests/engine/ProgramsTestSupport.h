#pragma once

#include "engine/PondrelTX5148AudioProcessor.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

// Programs whose every value tells which program and setting it belongs to, and checks that
// each program kept them and that the parameters follow the selected one.
namespace ProgramsTestSupport
{
constexpr int numPrograms = PondrelTX5148AudioProcessor::numPrograms;
constexpr int numSettings = ProgramSlot::numSettings;
constexpr int numValues = ProgramSlot::numValues;

// A value for every parameter, different for each program, setting and band or level.
inline float distinctValue (int program, int setting, int index)
{
    if (index == 0)
        return (float) ((program + setting) % 2);
    if (index == 1)
        return 0.5f * (float) ((program + setting) % 3);
    return (float) ((program * 40 + setting * 20 + index + 10) / 1000.0);
}

struct StoredPrograms
{
    std::array<std::array<std::array<float, numValues>, numSettings>, numPrograms> values {};
    std::array<int, numPrograms> activeChannel {};

    static StoredPrograms of (const PondrelTX5148AudioProcessor& p)
    {
        StoredPrograms s;
        for (int program = 0; program < numPrograms; ++program)
        {
            s.activeChannel[(size_t) program] = p.programs[program].activeChannel.load();
            for (int setting = 0; setting < numSettings; ++setting)
                for (int i = 0; i < numValues; ++i)
                    s.values[(size_t) program][(size_t) setting][(size_t) i] = p.programs[program].values[setting][i].load();
        }
        return s;
    }
};

// Fills the programs, and returns them as a state holding them loads them (the type's index
// is read back as index / (2 + 1e-6)), which is how they are then stored: a state load then
// leaves them exactly as they are. Program 0 is selected.
inline StoredPrograms fillWithDistinctValues (PondrelTX5148AudioProcessor& p)
{
    for (int program = 0; program < numPrograms; ++program)
        for (int setting = 0; setting < numSettings; ++setting)
            for (int i = 0; i < numValues; ++i)
                p.programs[program].values[setting][i] = distinctValue (program, setting, i);

    juce::MemoryBlock state;
    p.getStateInformation (state);
    p.setStateInformation (state.getData(), (int) state.getSize());
    return StoredPrograms::of (p);
}

// Every stored value as expected, exactly; the active settings too.
inline void expectProgramsAre (const PondrelTX5148AudioProcessor& p, const StoredPrograms& expected)
{
    const auto now = StoredPrograms::of (p);
    int reported = 0;

    for (int program = 0; program < numPrograms; ++program)
    {
        EXPECT_EQ (now.activeChannel[(size_t) program], expected.activeChannel[(size_t) program]) << "program " << program;

        for (int setting = 0; setting < numSettings; ++setting)
            for (int i = 0; i < numValues && reported < 8; ++i)
            {
                const auto value = now.values[(size_t) program][(size_t) setting][(size_t) i];
                const auto wanted = expected.values[(size_t) program][(size_t) setting][(size_t) i];
                if (value != wanted)
                {
                    ++reported;
                    ADD_FAILURE() << "program " << program << " setting " << setting << " value " << i << " is " << value
                                  << ", not " << wanted;
                }
            }
    }
}

// The parameters hold the stored values of the current program's active setting (to the
// parameters' own step).
inline void expectParametersFollowTheSelection (const PondrelTX5148AudioProcessor& p)
{
    const auto program = p.currentProgram.load();
    ASSERT_TRUE (program >= 0 && program < numPrograms);
    const auto setting = p.programs[program].activeChannel.load();
    ASSERT_TRUE (setting == 0 || setting == 1);

    for (int i = 0; i < numValues; ++i)
        EXPECT_NEAR (p.getParameters()[i]->getValue(), p.programs[program].values[setting][i].load(), 0.75e-5f)
            << "parameter " << i << " against program " << program << " setting " << setting;
}
} // namespace ProgramsTestSupport
