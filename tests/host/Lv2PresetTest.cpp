// The LV2 bundle's presets as an LV2 host applies them, through JUCE's own LV2 hosting, which
// lists a plug-in's presets as its programs: each preset selects one of the plug-in's twelve
// programs, with the settings that program holds.
#include "HostedPluginFixture.h"
#include "support/MessagePumping.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <utility>
#include <vector>

namespace
{
using Setting = std::pair<const char*, float>; // parameter ID, normalised value

class Lv2Preset : public HostedPluginFixture
{
protected:
    void SetUp() override
    {
        lv2 = loadLv2Instance();
        ASSERT_NE (lv2, nullptr);
        lv2->prepareToPlay (sampleRate, blockSize);
    }

    void TearDown() override
    {
        if (lv2 != nullptr)
            lv2->releaseResources();
        lv2.reset();
        HostedPluginFixture::TearDown();
    }

    // The host's index of the preset with this label, or -1.
    int presetNamed (const juce::String& label)
    {
        for (int i = 0; i < lv2->getNumPrograms(); ++i)
            if (lv2->getProgramName (i) == label)
                return i;

        return -1;
    }

    juce::AudioProcessorParameter* parameter (const juce::String& id)
    {
        for (auto* p : lv2->getParameters())
            if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p))
                if (hosted->getParameterID().fromLastOccurrenceOf (":", false, false) == id)
                    return p;

        ADD_FAILURE() << "the LV2 host has no parameter " << id;
        return nullptr;
    }

    void processBlock()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        buffer.clear();
        juce::MidiBuffer midi;
        lv2->processBlock (buffer, midi);
    }

    void set (const std::vector<Setting>& settings)
    {
        for (const auto& [id, value] : settings)
            if (auto* p = parameter (id))
                p->setValueNotifyingHost (value);

        processBlock(); // the host hands the changes over with the next block
    }

    // Plays blocks, as a running host does, until the host reads these values from the plug-in.
    bool reports (const std::vector<Setting>& settings)
    {
        return MessagePumping::pumpUntil (
            [&] {
                processBlock();
                for (const auto& [id, value] : settings)
                    if (auto* p = parameter (id); p == nullptr || std::abs (p->getValue() - value) > 1.0e-4f)
                        return false;
                return true;
            },
            10000);
    }

    // The program that the plug-in itself has selected, as its saved state names it: the host
    // keeps the plug-in's own state, a text of JUCE's encoding under the client's state key.
    juce::String pluginsCurrentProgram()
    {
        juce::MemoryBlock state;
        lv2->getStateInformation (state);
        const auto afterKey = state.toString().fromFirstOccurrenceOf (juce::String (PONDREL_LV2_URI) + ":StateString", false, false);
        const auto encoded = afterKey.fromFirstOccurrenceOf ("\"", false, false).upToFirstOccurrenceOf ("\"", false, false);

        juce::MemoryBlock block;
        if (encoded.isEmpty() || ! block.fromBase64Encoding (encoded))
            return "no plug-in state in the host's state";

        const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
        const auto* properties = xml != nullptr ? xml->getChildByName ("Properties") : nullptr;
        return properties != nullptr ? properties->getStringAttribute ("activePreset", "none") : "no Properties";
    }

    std::unique_ptr<juce::AudioPluginInstance> lv2;
};
} // namespace

TEST_F (Lv2Preset, ApplyingAProgramPresetSelectsThatProgramWithItsSettings)
{
    ASSERT_EQ (lv2->getNumPrograms(), 12);
    const int program1 = presetNamed ("Program 01 - Init");
    const int program5 = presetNamed ("Program 05 - Init");
    ASSERT_GE (program1, 0);
    ASSERT_GE (program5, 0);
    EXPECT_EQ (pluginsCurrentProgram(), juce::String ("0"));

    // Program 1, the one in use, gets settings of its own.
    const std::vector<Setting> program1Settings { { "Ptx8_000010", 1.0f }, { "Ptx8_000300", 0.2f }, { "Ptx8_001000", 0.8f } };
    set (program1Settings);
    ASSERT_TRUE (reports (program1Settings));

    // Program 5 still holds the defaults: applying its preset brings them back.
    lv2->setCurrentProgram (program5);
    const std::vector<Setting> defaults { { "Ptx8_000010", 0.0f }, { "Ptx8_000300", 0.5f }, { "Ptx8_001000", 0.5f } };
    EXPECT_TRUE (reports (defaults)) << "program 5's settings did not apply";
    EXPECT_EQ (pluginsCurrentProgram(), juce::String ("4"));
    EXPECT_EQ (lv2->getCurrentProgram(), program5);

    // Each program keeps what was set in it.
    const std::vector<Setting> program5Settings { { "Ptx8_000000", 0.0f }, { "Ptx8_001000", 0.3f } };
    set (program5Settings);
    ASSERT_TRUE (reports (program5Settings));

    lv2->setCurrentProgram (program1);
    EXPECT_TRUE (reports (program1Settings)) << "program 1's settings did not come back";
    EXPECT_TRUE (reports ({ { "Ptx8_000000", 1.0f } }));
    EXPECT_EQ (pluginsCurrentProgram(), juce::String ("0"));

    lv2->setCurrentProgram (program5);
    EXPECT_TRUE (reports (program5Settings)) << "program 5's settings did not come back";
    EXPECT_EQ (pluginsCurrentProgram(), juce::String ("4"));
}
