/*
 * Loads the built VST3 bundle through JUCE's VST3 hosting and checks what a host sees: the
 * description's identity, the parameter list against ParameterTable followed by two format-layer
 * parameters, twelve programs named "Init", and audio processing in stereo and mono. findPlugin
 * and loadPlugin give each test a fresh instance. expectBandAutomationChangesTheOutput prepares
 * that instance, measures the 100 Hz gain with gainAt100Hz before and after moving band 1, then
 * releases it.
 */
#include "engine/ParameterIndices.h"
#include "support/ParameterTable.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

// The built bundle as a VST3 host sees it, through JUCE's own VST3 hosting.
namespace
{
constexpr double sampleRateHz = 48000.0;
constexpr int blockLength = 512;

std::unique_ptr<juce::PluginDescription> findPlugin()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, PONDREL_VST3_BUNDLE);
    // Exactly one type must be found in the bundle; zero or several give nullptr, which the
    // callers' ASSERT_NE reports.
    return found.size() == 1 ? std::make_unique<juce::PluginDescription> (*found[0]) : nullptr;
}

std::unique_ptr<juce::AudioPluginInstance> loadPlugin()
{
    auto description = findPlugin();
    if (description == nullptr)
        return nullptr;

    juce::VST3PluginFormat format;
    juce::String error;
    auto instance = format.createInstanceFromDescription (*description, sampleRateHz, blockLength, error);
    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value;
    // the instance is returned either way, possibly null, for the caller to check.
    EXPECT_TRUE (error.isEmpty()) << error;
    return instance;
}

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    // Compares names truncated to 100 characters; the first match wins, and nullptr comes back
    // when none matches.
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (100) == name)
            return parameter;
    return nullptr;
}

// Runs a 100 Hz sine (the centre of the guitar voicing's lowest band) through the plug-in and
// returns the output level of the last block relative to the input level.
float gainAt100Hz (juce::AudioPluginInstance& plugin, int numChannels, int numBlocks, double& phase)
{
    juce::AudioBuffer<float> buffer (numChannels, blockLength);
    juce::MidiBuffer midi;
    float inputRms = 0.0f;

    for (int b = 0; b < numBlocks; ++b)
    {
        for (int i = 0; i < blockLength; ++i)
        {
            // Phase is passed by reference, so a second call continues the sine without a jump;
            // each sample advances it by 2π·100/48000 ≈ 0.0131 rad, or 480 samples per cycle.
            const auto sample = (float) (0.25 * std::sin (phase));
            phase += juce::MathConstants<double>::twoPi * 100.0 / sampleRateHz;
            for (int ch = 0; ch < numChannels; ++ch)
                buffer.setSample (ch, i, sample);
        }
        // Taken before processBlock overwrites the buffer in place, so it is this block's input
        // level (about 0.177 for a 0.25 sine). Only the last block's ratio is returned.
        inputRms = buffer.getRMSLevel (0, 0, blockLength);
        plugin.processBlock (buffer, midi);
    }

    // Every channel gets the same input, so each must come out exactly equal to channel 0.
    for (int ch = 1; ch < numChannels; ++ch)
        EXPECT_EQ (buffer.getRMSLevel (ch, 0, blockLength), buffer.getRMSLevel (0, 0, blockLength));

    return buffer.getRMSLevel (0, 0, blockLength) / inputRms;
}

// Default settings are a straight wire; turning band 1 fully up, as automation, boosts 100 Hz
// by about 15 dB once the coefficient ramp is done.
void expectBandAutomationChangesTheOutput (juce::AudioPluginInstance& plugin, int numChannels)
{
    plugin.prepareToPlay (sampleRateHz, blockLength);
    double phase = 0.0;
    // Eight blocks (4096 samples, about 85 ms) give the filters time to settle before the last
    // block is measured.
    EXPECT_NEAR (gainAt100Hz (plugin, numChannels, 8, phase), 1.0f, 1e-3f);

    auto* band1 = findParameter (plugin, "freqLevel1");
    ASSERT_NE (band1, nullptr);
    band1->setValueNotifyingHost (1.0f);
    // 10^(15/20) ≈ 5.62, with a tolerance of 0.5; sixteen blocks, about 171 ms, leave room for the
    // ramp to finish.
    EXPECT_NEAR (gainAt100Hz (plugin, numChannels, 16, phase), std::pow (10.0f, 15.0f / 20.0f), 0.5f);
    plugin.releaseResources();
}
} // namespace

TEST (HostPlugin, DescriptionCarriesTheIdentity)
{
    auto description = findPlugin();
    ASSERT_NE (description, nullptr);
    EXPECT_EQ (description->name, juce::String ("Pondrel TX5148"));
    EXPECT_EQ (description->manufacturerName, juce::String ("Movara"));
    EXPECT_EQ (description->version, juce::String ("1.1.0"));
    EXPECT_EQ (description->category, juce::String ("Fx|EQ"));
    EXPECT_FALSE (description->isInstrument);
    EXPECT_EQ (description->numInputChannels, 2);
    EXPECT_EQ (description->numOutputChannels, 2);
}

TEST (HostPlugin, ParametersAndPrograms)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);

    // The ten parameters in order, then the format layer's own bypass and program parameters.
    const auto& parameters = plugin->getParameters();
    // ParameterTable::count rows, plus the bypass and program parameters added by the format
    // layer.
    ASSERT_EQ (parameters.size(), ParameterTable::count + 2);
    for (int i = 0; i < ParameterTable::count; ++i)
    {
        const auto& expected = ParameterTable::rows[i];
        EXPECT_EQ (parameters[i]->getName (100), juce::String (expected.name));
        EXPECT_NEAR (parameters[i]->getDefaultValue(), expected.defaultValue, 1e-6f) << expected.name;
        EXPECT_NEAR (parameters[i]->getValue(), expected.defaultValue, 1e-6f) << expected.name;
    }
    EXPECT_EQ (parameters[ParameterIndex::equalizerType]->getNumSteps(), 3);

    auto* hostBypass = plugin->getBypassParameter();
    ASSERT_NE (hostBypass, nullptr);
    // The bypass must come after the plug-in's own parameters; this uses the fixed count of ten.
    EXPECT_TRUE (parameters.indexOf (hostBypass) >= 10);
    EXPECT_NE (findParameter (*plugin, "Program"), nullptr);

    EXPECT_EQ (plugin->getNumPrograms(), 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ (plugin->getProgramName (i), juce::String ("Init")) << i;
}

TEST (HostPlugin, StereoProcessingFollowsAutomation)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    expectBandAutomationChangesTheOutput (*plugin, 2);
}

TEST (HostPlugin, MonoProcessingFollowsAutomation)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);

    juce::AudioProcessor::BusesLayout mono;
    mono.inputBuses.add (juce::AudioChannelSet::mono());
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    // The plug-in must accept a mono input with a mono output.
    ASSERT_TRUE (plugin->setBusesLayout (mono));
    EXPECT_EQ (plugin->getTotalNumInputChannels(), 1);
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 1);

    expectBandAutomationChangesTheOutput (*plugin, 1);
}
