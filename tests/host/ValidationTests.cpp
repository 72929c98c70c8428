// The calls a host makes, in the orders and with the values hosts are known to use, including
// the careless ones. Nothing may crash, block, or leave the output non-finite for finite input.

#include "ValidationHostSupport.h"

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using namespace pondrel::hosting;

namespace
{
// State saved and restored at once must come back byte for byte: a host compares them to
// decide whether a project changed.
void expectStateSurvivesRoundTrip (juce::AudioPluginInstance& instance)
{
    const auto saved = saveState (instance);
    instance.setStateInformation (saved.getData(), (int) saved.getSize());
    const auto restored = saveState (instance);
    EXPECT_EQ (restored, saved) << describeDifference (saved, restored);
}

using SignalGenerator = std::function<float (int sampleIndex, juce::Random&)>;

struct NamedSignal
{
    const char* name;
    SignalGenerator generate;
};

const std::vector<NamedSignal> hostileSignals {
    { "silence", [] (int, juce::Random&) { return 0.0f; } },
    { "impulses", [] (int i, juce::Random&) { return i % 997 == 0 ? 1.0f : 0.0f; } },
    { "DC", [] (int, juce::Random&) { return 1.0f; } },
    { "negative DC", [] (int, juce::Random&) { return -1.0f; } },
    { "full-scale noise", [] (int, juce::Random& r) { return r.nextFloat() * 2.0f - 1.0f; } },
    { "full-scale square", [] (int i, juce::Random&) { return (i / 11) % 2 == 0 ? 1.0f : -1.0f; } },
    { "denormals", [] (int i, juce::Random&) { return (i % 2 == 0 ? 1.0f : -1.0f) * std::numeric_limits<float>::denorm_min() * (float) (1 + i % 1000); } },
    { "smallest normals", [] (int i, juce::Random&) { return (i % 2 == 0 ? 1.0f : -1.0f) * std::numeric_limits<float>::min(); } },
};

void fill (juce::AudioBuffer<float>& buffer, int channels, const SignalGenerator& generate, int& sampleIndex, juce::Random& random)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i, ++sampleIndex)
    {
        const auto sample = generate (sampleIndex, random);
        for (int channel = 0; channel < channels; ++channel)
            buffer.setSample (channel, i, sample);
    }
}

// Processes `blocks` blocks of the signal; false when any output sample was NaN or infinite.
bool processSignal (juce::AudioPluginInstance& instance, int inputs, int outputs, int blockLength,
                    int blocks, const SignalGenerator& generate, juce::Random& random)
{
    juce::AudioBuffer<float> buffer (juce::jmax (inputs, outputs), blockLength);
    juce::MidiBuffer midi;
    int sampleIndex = 0;
    bool finite = true;

    for (int b = 0; b < blocks; ++b)
    {
        buffer.clear();
        fill (buffer, inputs, generate, sampleIndex, random);
        instance.processBlock (buffer, midi);
        finite = allFinite (buffer, outputs) && finite;
    }
    return finite;
}

bool processNoise (juce::AudioPluginInstance& instance, int inputs, int outputs, int blockLength, int blocks)
{
    juce::Random random (blockLength);
    return processSignal (instance, inputs, outputs, blockLength, blocks, hostileSignals[4].generate, random);
}

std::unique_ptr<juce::AudioPluginInstance> loadPrepared (int inputs, int outputs, double sampleRate, int blockLength)
{
    auto instance = loadPondrel();
    if (instance != nullptr)
    {
        EXPECT_TRUE (instance->setBusesLayout (makeLayout (inputs, outputs)));
        instance->prepareToPlay (sampleRate, blockLength);
    }
    return instance;
}

// Sets the plug-in's own parameters to a value each, and the bands strongly boosted so that
// any instability shows.
void setAll (juce::AudioPluginInstance& instance, std::initializer_list<std::pair<const char*, float>> values)
{
    for (const auto& [name, value] : values)
        if (auto* parameter = findParameter (instance, name))
            parameter->setValueNotifyingHost (value);
}

const std::vector<std::pair<int, int>> channelLayouts { { 2, 2 }, { 1, 1 }, { 1, 2 } };
} // namespace

TEST (Validation, TenInstancesOpenAndCloseInARow)
{
    for (int i = 0; i < 10; ++i)
    {
        auto instance = loadPrepared (2, 2, 48000.0, 512);
        ASSERT_NE (instance, nullptr);
        EXPECT_EQ (instance->getName(), juce::String ("Pondrel TX5148"));
        EXPECT_TRUE (processNoise (*instance, 2, 2, 512, 4));
        instance->releaseResources();
    }
}

TEST (Validation, EveryCommonRateAndBlockSizeIncludingChangesWhileRunning)
{
    const double sampleRates[] { 22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 };
    const int blockSizes[] { 1, 2, 3, 16, 64, 100, 441, 512, 1024, 2048, 4096, 8192 };

    auto instance = loadPondrel();
    ASSERT_NE (instance, nullptr);
    int layoutIndex = 0;

    for (const auto sampleRate : sampleRates)
    {
        // A layout change needs a stopped plug-in, as hosts do it.
        instance->releaseResources();
        const auto [inputs, outputs] = channelLayouts[(size_t) (layoutIndex++ % 3)];
        ASSERT_TRUE (instance->setBusesLayout (makeLayout (inputs, outputs)));

        for (const auto blockSize : blockSizes)
        {
            SCOPED_TRACE (juce::String (sampleRate) + " Hz, " + juce::String (blockSize) + " samples, "
                          + juce::String (inputs) + " in " + juce::String (outputs) + " out");
            // Prepared again while running, without releaseResources, as some hosts do.
            instance->prepareToPlay (sampleRate, blockSize);
            const int blocks = juce::jlimit (2, 64, 8192 / blockSize);
            EXPECT_TRUE (processNoise (*instance, inputs, outputs, blockSize, blocks));
            // Shorter blocks than announced are normal (loop ends, automation splits).
            EXPECT_TRUE (processNoise (*instance, inputs, outputs, juce::jmax (1, blockSize / 3), 3));
            expectStateSurvivesRoundTrip (*instance);
        }
    }
    instance->releaseResources();
}

TEST (Validation, HostileSignalsGiveFiniteOutputInEveryModelAndLayout)
{
    for (const auto& [inputs, outputs] : channelLayouts)
    {
        for (const float type : { 0.0f, 0.5f, 1.0f })
        {
            auto instance = loadPrepared (inputs, outputs, 44100.0, 256);
            ASSERT_NE (instance, nullptr);
            // Everything boosted to the limit: the most gain the plug-in can give.
            setAll (*instance, { { "equalizerType", type }, { "freqLevel1", 1.0f }, { "freqLevel2", 1.0f }, { "freqLevel3", 1.0f }, { "freqLevel4", 1.0f }, { "freqLevel5", 1.0f }, { "freqLevel6", 1.0f }, { "freqLevel7", 1.0f }, { "level", 1.0f } });
            pumpMessages (100);

            for (const auto& signal : hostileSignals)
            {
                SCOPED_TRACE (juce::String (signal.name) + ", type " + juce::String (type) + ", "
                              + juce::String (inputs) + " in " + juce::String (outputs) + " out");
                juce::Random random (42);
                EXPECT_TRUE (processSignal (*instance, inputs, outputs, 256, 40, signal.generate, random));
            }

            juce::Random random (7);
            juce::AudioBuffer<float> silence (2, 256);
            silence.clear();
            juce::MidiBuffer midi;
            processSignal (*instance, inputs, outputs, 256, 100, hostileSignals[0].generate, random);
            instance->processBlock (silence, midi);
            // The filters' memory dies away: no self-oscillation after the loudest input.
            EXPECT_LT (silence.getMagnitude (0, 0, 256), 1.0e-6f) << "silence in, silence out";
            instance->releaseResources();
        }
    }
}

TEST (Validation, RecoversFromNaNInput)
{
    const SignalGenerator nanAmongNoise = [] (int i, juce::Random& r) { return i % 37 == 5 ? std::numeric_limits<float>::quiet_NaN() : r.nextFloat() - 0.5f; };
    const SignalGenerator infinity = [] (int, juce::Random&) { return std::numeric_limits<float>::infinity(); };

    for (const auto& [inputs, outputs] : channelLayouts)
    {
        for (const auto& badInput : { nanAmongNoise, infinity })
        {
            SCOPED_TRACE (juce::String (inputs) + " in " + juce::String (outputs) + " out");
            auto instance = loadPrepared (inputs, outputs, 48000.0, 512);
            ASSERT_NE (instance, nullptr);
            setAll (*instance, { { "freqLevel2", 0.9f }, { "freqLevel6", 0.1f } });

            juce::Random random (3);
            ASSERT_TRUE (processNoise (*instance, inputs, outputs, 512, 4));
            processSignal (*instance, inputs, outputs, 512, 1, badInput, random);
            // The block right after may still carry the fault out of the filters' memory.
            processNoise (*instance, inputs, outputs, 512, 1);
            EXPECT_TRUE (processNoise (*instance, inputs, outputs, 512, 20)) << "finite input must give finite output again";
            instance->releaseResources();
        }
    }
}

TEST (Validation, ParametersAtRandomAndExtremeValuesWithStateBetweenEverySet)
{
    auto instance = loadPrepared (2, 2, 48000.0, 128);
    ASSERT_NE (instance, nullptr);
    juce::Random random (2024);
    const float extremes[] { 0.0f, 1.0f, -1.0f, 2.0f, 1.0e9f, -1.0e9f, 0.5f, 1.0e-30f };

    // Every parameter, the host's own bypass and program parameters among them.
    for (int round = 0; round < 6; ++round)
    {
        for (auto* parameter : instance->getParameters())
        {
            const auto value = round % 2 == 0 ? extremes[random.nextInt ((int) std::size (extremes))] : random.nextFloat();
            SCOPED_TRACE (parameter->getName (64) + " = " + juce::String (value));
            parameter->setValueNotifyingHost (value);
            EXPECT_TRUE (processNoise (*instance, 2, 2, 128, 2));
            EXPECT_FALSE (parameter->getText (juce::jlimit (0.0f, 1.0f, value), 64).isEmpty());

            // Out-of-range values have their own test below; here they must only do no harm, and
            // one save and restore settles them so that the following steps compare cleanly.
            if (value >= 0.0f && value <= 1.0f)
            {
                expectStateSurvivesRoundTrip (*instance);
            }
            else
            {
                const auto unsettled = saveState (*instance);
                instance->setStateInformation (unsettled.getData(), (int) unsettled.getSize());
                EXPECT_TRUE (processNoise (*instance, 2, 2, 128, 1));
            }
        }
        pumpMessages (60); // let a pending type switch happen
    }
    instance->releaseResources();
}

// A host that sends a value outside 0..1 (a VST3 host may not, but some do) leaves the plug-in at
// the nearest end of the range; the state it then saves must describe that, and come back
// unchanged when restored.
TEST (Validation, OutOfRangeHostValuesGiveAStableState)
{
    const std::pair<const char*, float> cases[] { { "freqLevel4", 2.0f }, { "level", -1.0f }, { "equalizerType", 2.0f }, { "freqLevel1", 1.0e9f } };
    for (const auto& [name, value] : cases)
    {
        SCOPED_TRACE (juce::String (name) + " = " + juce::String (value));
        auto instance = loadPrepared (2, 2, 48000.0, 128);
        ASSERT_NE (instance, nullptr);
        findParameter (*instance, name)->setValueNotifyingHost (value);
        EXPECT_TRUE (processNoise (*instance, 2, 2, 128, 2));
        expectStateSurvivesRoundTrip (*instance);
        instance->releaseResources();
    }
}

TEST (Validation, EverythingAHostMayCallBeforePreparing)
{
    auto instance = loadPondrel();
    ASSERT_NE (instance, nullptr);

    EXPECT_EQ (instance->getNumPrograms(), 12);
    for (int program = -1; program <= 12; ++program)
        instance->getProgramName (program);
    for (const int program : { 3, 11, 0 })
    {
        instance->setCurrentProgram (program);
        EXPECT_EQ (instance->getCurrentProgram(), program);
    }

    for (auto* parameter : instance->getParameters())
    {
        parameter->getName (128);
        parameter->getText (parameter->getValue(), 128);
        parameter->getDefaultValue();
        parameter->setValueNotifyingHost (0.25f);
    }
    expectStateSurvivesRoundTrip (*instance);

    const char garbage[] = "not a state at all";
    instance->setStateInformation (garbage, (int) sizeof (garbage));
    instance->setStateInformation (nullptr, 0);
    expectStateSurvivesRoundTrip (*instance);

    EXPECT_EQ (instance->getLatencySamples(), 0);
    EXPECT_EQ (instance->getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (instance->hasEditor());
    instance->releaseResources(); // hosts release what they never prepared

    instance->prepareToPlay (44100.0, 256);
    EXPECT_TRUE (processNoise (*instance, 2, 2, 256, 8));
    instance->releaseResources();
}

TEST (Validation, EditorOpensAndClosesRepeatedlyWhileAudioRuns)
{
    auto instance = loadPrepared (2, 2, 48000.0, 256);
    ASSERT_NE (instance, nullptr);

    for (int i = 0; i < 8; ++i)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        if (i % 2 == 0)
        {
            editor->setVisible (true);
            editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        }
        pumpMessages (80);
        EXPECT_TRUE (processNoise (*instance, 2, 2, 256, 4));
        findParameter (*instance, "freqLevel3")->setValueNotifyingHost ((float) i / 8.0f);
        pumpMessages (80);
        editor.reset();
        expectStateSurvivesRoundTrip (*instance);
    }
    instance->releaseResources();
}
