#include "HostedPluginFixture.h"
#include "support/ParameterTable.h"

#include <cmath>
#include <cstring>
#include <ostream>
#include <vector>

// The LV2 bundle as an LV2 host sees it, through JUCE's own LV2 hosting, held against the VST3
// bundle built from the same sources: what the two play must not differ by a single bit.
namespace
{
// The plug-in's parameters by their IDs. An LV2 host names a parameter by a URI ending in its
// ID and adds a bypass of its own, so positions mean nothing there; the VST3 host hashes the
// IDs, so on that side the name finds the parameter.
constexpr const auto& parameterNames = ParameterTable::rows;

const char* nameOf (const juce::String& id)
{
    for (const auto& parameter : parameterNames)
        if (id == parameter.id)
            return parameter.name;

    return "";
}

juce::AudioProcessorParameter* lv2ParameterById (juce::AudioPluginInstance& plugin, const juce::String& id)
{
    for (auto* parameter : plugin.getParameters())
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter))
            if (hosted->getParameterID().fromLastOccurrenceOf (":", false, false) == id)
                return parameter;

    ADD_FAILURE() << "the LV2 host has no parameter " << id;
    return nullptr;
}

juce::AudioProcessorParameter* vst3ParameterById (juce::AudioPluginInstance& plugin, const juce::String& id)
{
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (100) == nameOf (id))
            return parameter;

    ADD_FAILURE() << "the VST3 host has no parameter " << id;
    return nullptr;
}

// One change made through the host before a block is processed.
struct Change
{
    int beforeBlock;
    const char* id;
    float value;
};

struct Scenario
{
    const char* name;
    std::vector<Change> changes;
};

void PrintTo (const Scenario& scenario, std::ostream* stream) { *stream << scenario.name; }

const Scenario scenarios[] = {
    { "guitarBandsAndLevel",
      { { 0, "Ptx8_000100", 0.9f }, { 0, "Ptx8_000400", 0.2f }, { 0, "Ptx8_000700", 0.75f }, { 0, "Ptx8_001000", 0.65f }, { 6, "Ptx8_000300", 0.1f }, { 6, "Ptx8_001000", 0.4f } } },
    { "bassBandsAndLevel",
      { { 0, "Ptx8_000010", 0.5f }, { 0, "Ptx8_000200", 1.0f }, { 0, "Ptx8_000600", 0.0f }, { 0, "Ptx8_001000", 0.8f }, { 7, "Ptx8_000500", 0.85f } } },
    { "wideBandsAndLevel",
      { { 0, "Ptx8_000010", 1.0f }, { 0, "Ptx8_000100", 0.3f }, { 0, "Ptx8_000500", 0.95f }, { 0, "Ptx8_001000", 0.35f }, { 5, "Ptx8_000700", 1.0f } } },
    { "voicingSwitchWhilePlaying",
      { { 0, "Ptx8_000200", 0.8f }, { 0, "Ptx8_000600", 0.25f }, { 5, "Ptx8_000010", 1.0f }, { 11, "Ptx8_000010", 0.5f } } },
    { "offAndOnAgain",
      { { 0, "Ptx8_000300", 1.0f }, { 0, "Ptx8_001000", 0.7f }, { 4, "Ptx8_000000", 0.0f }, { 10, "Ptx8_000000", 1.0f } } },
};

constexpr int numBlocks = 20;

// A stereo test signal that no setting leaves alone: low, middle and high tones with a little
// noise, different on each side, continuing from block to block.
void fillInput (juce::AudioBuffer<float>& buffer, int firstSample, double sampleRate)
{
    juce::Random noise (firstSample + 1);

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto t = (double) (firstSample + i) / sampleRate;
            const auto tones = 0.2 * std::sin (juce::MathConstants<double>::twoPi * (90.0 + 20.0 * channel) * t)
                               + 0.1 * std::sin (juce::MathConstants<double>::twoPi * 1000.0 * t)
                               + 0.05 * std::sin (juce::MathConstants<double>::twoPi * 6300.0 * t);
            buffer.setSample (channel, i, (float) tones + 0.02f * (noise.nextFloat() - 0.5f));
        }
    }
}

// The first sample where two buffers differ, as text, or empty when they are bit-identical.
juce::String firstDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    for (int channel = 0; channel < a.getNumChannels(); ++channel)
        for (int i = 0; i < a.getNumSamples(); ++i)
            if (std::memcmp (a.getReadPointer (channel, i), b.getReadPointer (channel, i), sizeof (float)) != 0)
                return "channel " + juce::String (channel) + " sample " + juce::String (i) + ": "
                       + juce::String (a.getSample (channel, i), 9) + " against " + juce::String (b.getSample (channel, i), 9);

    return {};
}

class Lv2Host : public HostedPluginFixture
{
protected:
    // A voicing change waits in each plug-in for its 50 ms timer, which runs on the plug-in's
    // own message thread, and the switch is made with the first block after the timer fired.
    // Both instances must switch on the same block, and nothing a host can see tells that a
    // timer has fired short of playing that block: so the next block waits until the countdown
    // has long run out, twenty times its length, far above what a loaded machine adds to it.
    // Band, level and on/off changes travel with the block itself and need no pause.
    static void letTheVoicingTimersFire() { MessagePumping::pump (1000); }

    static void processSilence (juce::AudioPluginInstance& instance, int blocks)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        for (int i = 0; i < blocks; ++i)
        {
            buffer.clear();
            instance.processBlock (buffer, midi);
        }
    }
};

class Lv2AgainstVst3 : public Lv2Host, public ::testing::WithParamInterface<std::tuple<Scenario, int>>
{
};

// Plays one block of the same input through two instances, each into its own buffer. Returns
// the first difference between their outputs (empty when none) and notes whether the output
// differs from the input.
juce::String playThroughBoth (juce::AudioProcessor& a, juce::AudioProcessor& b, const juce::AudioBuffer<float>& input,
                              juce::AudioBuffer<float>& bufferA, juce::AudioBuffer<float>& bufferB, bool& differsFromInput)
{
    juce::MidiBuffer midi;
    bufferA.makeCopyOf (input);
    bufferB.makeCopyOf (input);
    a.processBlock (bufferA, midi);
    b.processBlock (bufferB, midi);
    differsFromInput = differsFromInput || firstDifference (input, bufferB).isNotEmpty();
    return firstDifference (bufferA, bufferB);
}
} // namespace

TEST_P (Lv2AgainstVst3, OutputIsBitIdentical)
{
    const auto& [scenario, samplesPerBlock] = GetParam();

    ASSERT_NO_FATAL_FAILURE (loadPlugin());
    auto lv2 = loadLv2Instance();
    ASSERT_NE (lv2, nullptr);

    plugin->prepareToPlay (sampleRate, blockSize);
    lv2->prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> vst3Buffer (2, samplesPerBlock), lv2Buffer (2, samplesPerBlock), input (2, samplesPerBlock);
    bool differsFromInput = false;

    for (int block = 0; block < numBlocks; ++block)
    {
        bool voicingChanged = false;
        for (const auto& change : scenario.changes)
        {
            if (change.beforeBlock != block)
                continue;

            auto* vst3Parameter = vst3ParameterById (*plugin, change.id);
            auto* lv2Parameter = lv2ParameterById (*lv2, change.id);
            ASSERT_TRUE (vst3Parameter != nullptr && lv2Parameter != nullptr);
            vst3Parameter->setValueNotifyingHost (change.value);
            lv2Parameter->setValueNotifyingHost (change.value);
            voicingChanged = voicingChanged || juce::String (change.id) == "Ptx8_000010";
        }

        fillInput (input, block * samplesPerBlock, sampleRate);
        const auto difference = playThroughBoth (*plugin, *lv2, input, vst3Buffer, lv2Buffer, differsFromInput);
        ASSERT_TRUE (difference.isEmpty()) << "block " << block << ", " << difference;

        if (voicingChanged)
            letTheVoicingTimersFire();
    }

    // Identical, and not because neither host passed the settings on.
    EXPECT_TRUE (differsFromInput);

    lv2->releaseResources();
    plugin->releaseResources();
}

INSTANTIATE_TEST_SUITE_P (Settings, Lv2AgainstVst3,
                          ::testing::Combine (::testing::ValuesIn (scenarios), ::testing::Values (512, 331)),
                          [] (const auto& info) {
                              return std::string (std::get<0> (info.param).name) + "_" + std::to_string (std::get<1> (info.param));
                          });

TEST_F (Lv2Host, FindsTheTenParametersByIdWithTheirNamesAndStartingValues)
{
    auto lv2 = loadLv2Instance();
    ASSERT_NE (lv2, nullptr);
    EXPECT_EQ (lv2->getName(), juce::String ("Pondrel TX5148"));
    for (const auto& expected : parameterNames)
    {
        if (auto* parameter = lv2ParameterById (*lv2, expected.id))
        {
            EXPECT_NEAR (parameter->getValue(), expected.defaultValue, 1e-6f) << "before preparing: " << expected.name;
        }
    }

    lv2->prepareToPlay (sampleRate, blockSize);
    processSilence (*lv2, 1);
    MessagePumping::pump (100);

    for (const auto& expected : parameterNames)
    {
        auto* parameter = lv2ParameterById (*lv2, expected.id);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->getName (100), juce::String (expected.name));
        EXPECT_NEAR (parameter->getDefaultValue(), expected.defaultValue, 1e-6f) << expected.name;
        EXPECT_NEAR (parameter->getValue(), expected.defaultValue, 1e-6f) << expected.name;
    }

    // The voicing is three steps and the switch a toggle (Lv2ChoiceLabelsTest checks the
    // voicing's labels).
    auto* voicing = lv2ParameterById (*lv2, "Ptx8_000010");
    ASSERT_NE (voicing, nullptr);
    EXPECT_TRUE (voicing->isDiscrete());
    EXPECT_EQ (voicing->getNumSteps(), 3);
    EXPECT_TRUE (lv2ParameterById (*lv2, "Ptx8_000000")->isBoolean());

    lv2->releaseResources();
}

TEST_F (Lv2Host, StateRestoresIntoANewInstance)
{
    const Change settings[] = { { 0, "Ptx8_000000", 1.0f }, { 0, "Ptx8_000010", 1.0f }, { 0, "Ptx8_000100", 0.85f }, { 0, "Ptx8_000500", 0.15f }, { 0, "Ptx8_000700", 0.6f }, { 0, "Ptx8_001000", 0.7f } };

    auto original = loadLv2Instance();
    ASSERT_NE (original, nullptr);
    original->prepareToPlay (sampleRate, blockSize);
    for (const auto& setting : settings)
        lv2ParameterById (*original, setting.id)->setValueNotifyingHost (setting.value);

    // Silence while the voicing switch and the ramps run out, so that no filter holds any sound.
    processSilence (*original, 1);
    letTheVoicingTimersFire();
    processSilence (*original, 20);

    juce::MemoryBlock saved;
    original->getStateInformation (saved);
    ASSERT_GT (saved.getSize(), 0u);

    auto restored = loadLv2Instance();
    ASSERT_NE (restored, nullptr);
    restored->prepareToPlay (sampleRate, blockSize);
    restored->setStateInformation (saved.getData(), (int) saved.getSize());
    processSilence (*restored, 1);
    letTheVoicingTimersFire();
    processSilence (*restored, 20);

    // The host reads the restored values from the plug-in...
    for (const auto& setting : settings)
    {
        auto* parameter = lv2ParameterById (*restored, setting.id);
        ASSERT_NE (parameter, nullptr);
        EXPECT_NEAR (parameter->getValue(), setting.value, 1e-6f) << nameOf (setting.id);
    }

    // ...and both instances play the same from here on.
    juce::AudioBuffer<float> originalBuffer (2, blockSize), restoredBuffer (2, blockSize), input (2, blockSize);
    bool differsFromInput = false;
    for (int block = 0; block < 8; ++block)
    {
        fillInput (input, block * blockSize, sampleRate);
        const auto difference = playThroughBoth (*original, *restored, input, originalBuffer, restoredBuffer, differsFromInput);
        ASSERT_TRUE (difference.isEmpty()) << "block " << block << ", " << difference;
    }
    EXPECT_TRUE (differsFromInput);

    restored->releaseResources();
    original->releaseResources();
}
