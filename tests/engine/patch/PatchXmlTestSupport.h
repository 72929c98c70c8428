/*
 * Builds test inputs around the processor and records what it does with them. XML text goes
 * through stateBlock into the header-plus-text layout that setState and setCurrentProgramState
 * pass to the processor, and presetFileText turns the processor back into preset file text.
 * Snapshot copies every program, setting, channel and parameter so that a test can assert a load
 * changed nothing. expectSane asserts that every value is finite and within 0..1, and
 * HostNotifications collects parameter-change callbacks in the order they arrive.
 */
#pragma once

#include "engine/PondrelTX5148AudioProcessor.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace PatchXmlTestSupport
{
inline juce::File fixture (const char* name)
{
    // Fixtures live in the "patch" folder under the directory named by PONDREL_TEST_DATA_DIR.
    return juce::File (PONDREL_TEST_DATA_DIR).getChildFile ("patch").getChildFile (name);
}

// A state block as juce::AudioProcessor::copyXmlToBinary lays it out, around any text.
inline juce::MemoryBlock stateBlock (const juce::String& xmlText)
{
    juce::MemoryBlock block;
    {
        // The stream trims the block to what it wrote when it goes.
        juce::MemoryOutputStream out (block, false);
        // The first word is the marker, and the second is the text length in UTF-8 bytes, not
        // characters, so multi-byte text is sized correctly.
        out.writeInt (0x21324356);
        out.writeInt ((int) xmlText.getNumBytesAsUTF8());
        out << xmlText;
        // The terminating zero follows the text but is not counted in the length word.
        out.writeByte (0);
    }
    return block;
}

inline void setState (PondrelTX5148AudioProcessor& p, const juce::String& xmlText)
{
    const auto block = stateBlock (xmlText);
    // The size passed includes the trailing zero byte.
    p.setStateInformation (block.getData(), (int) block.getSize());
}

inline void setCurrentProgramState (PondrelTX5148AudioProcessor& p, const juce::String& xmlText)
{
    const auto block = stateBlock (xmlText);
    p.setCurrentProgramStateInformation (block.getData(), (int) block.getSize());
}

inline std::string presetFileText (PondrelTX5148AudioProcessor& p)
{
    juce::MemoryOutputStream out;
    // The processor is rendered as preset file XML and written as text, which the round-trip test
    // compares byte for byte.
    p.createStateXml (true)->writeTo (out);
    return out.toString().toStdString();
}

inline void clearFlags (PondrelTX5148AudioProcessor& p)
{
    // Resetting all three flags lets a test see which of them the next call sets.
    p.presetChanged = false;
    p.valuesChanged = false;
    p.channelChanged = false;
}

// Everything a program holds, to compare processors before and after a load.
struct Snapshot
{
    int currentProgram = 0;
    // One entry per program, read from each slot's atomic activeChannel.
    int activeChannel[PondrelTX5148AudioProcessor::numPrograms] {};
    juce::String paths[PondrelTX5148AudioProcessor::numPrograms][ProgramSlot::numSettings];
    // Indexed by program, setting and parameter, holding the stored values rather than the live
    // parameters.
    float values[PondrelTX5148AudioProcessor::numPrograms][ProgramSlot::numSettings][ParameterIndex::count] {};
    // The parameters' current normalised values, read through getValue.
    float parameters[ParameterIndex::count] {};

    static Snapshot of (PondrelTX5148AudioProcessor& p)
    {
        Snapshot s;
        s.currentProgram = p.getCurrentProgram();
        for (int prog = 0; prog < PondrelTX5148AudioProcessor::numPrograms; ++prog)
        {
            s.activeChannel[prog] = p.programs[prog].activeChannel.load();
            for (int set = 0; set < ProgramSlot::numSettings; ++set)
            {
                s.paths[prog][set] = p.programs[prog].presetPath[set];
                for (int i = 0; i < ParameterIndex::count; ++i)
                    s.values[prog][set][i] = p.programs[prog].values[set][i].load();
            }
        }
        for (int i = 0; i < ParameterIndex::count; ++i)
            s.parameters[i] = p.getParameters()[i]->getValue();
        return s;
    }

    // Floats are compared with != and no tolerance, so any change at all makes snapshots unequal;
    // -0 and 0 compare equal, and a NaN never does.
    bool operator== (const Snapshot& o) const
    {
        if (currentProgram != o.currentProgram)
            return false;
        for (int prog = 0; prog < PondrelTX5148AudioProcessor::numPrograms; ++prog)
        {
            if (activeChannel[prog] != o.activeChannel[prog])
                return false;
            for (int set = 0; set < ProgramSlot::numSettings; ++set)
            {
                if (paths[prog][set] != o.paths[prog][set])
                    return false;
                for (int i = 0; i < ParameterIndex::count; ++i)
                    if (values[prog][set][i] != o.values[prog][set][i])
                        return false;
            }
        }
        for (int i = 0; i < ParameterIndex::count; ++i)
            if (parameters[i] != o.parameters[i])
                return false;
        return true;
    }
};

// Whatever was loaded, the processor stays inside its data model.
inline void expectSane (PondrelTX5148AudioProcessor& p)
{
    EXPECT_GE (p.getCurrentProgram(), 0);
    // 12 is the program count that this check allows.
    EXPECT_LT (p.getCurrentProgram(), 12);
    for (auto& slot : p.programs)
    {
        EXPECT_TRUE (slot.activeChannel == 0 || slot.activeChannel == 1);
        for (auto& setting : slot.values)
            for (auto& v : setting)
            {
                EXPECT_TRUE (std::isfinite (v.load()));
                EXPECT_GE (v.load(), 0.0f);
                EXPECT_LE (v.load(), 1.0f);
            }
    }
    for (auto* parameter : p.getParameters())
    {
        EXPECT_TRUE (std::isfinite (parameter->getValue()));
        EXPECT_GE (parameter->getValue(), 0.0f);
        EXPECT_LE (parameter->getValue(), 1.0f);
    }
}

// Records what the host would be told about parameter changes.
struct HostNotifications : juce::AudioProcessorListener
{
    // Index and value pairs, in the order the processor reported them.
    std::vector<std::pair<int, float>> changes;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        changes.emplace_back (index, value);
    }
    // Other change notifications are ignored; only parameter changes are recorded.
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
};
}
