// Switching must not click: while the on/off switch ramps, the models crossfade, or a band or
// the level jumps, the output may not move from one sample to the next by more than a steady
// signal does before and after the change.

#include "ValidationHostSupport.h"
#include "support/ConditionWait.h"

#include <cmath>
#include <functional>
#include <vector>

using namespace pondrel::hosting;

namespace
{
constexpr int blockLength = 256;
constexpr float sineAmplitude = 0.5f; // -6 dBFS
constexpr double sineHz = 1000.0;
// The transition may step this much further than the steadier of its neighbours; a click would
// be a step several times the steady one.
constexpr double allowedExcess = 1.10;

class SineThroughPlugin
{
public:
    explicit SineThroughPlugin (double sampleRateHz)
        : sampleRate (sampleRateHz), instance (loadPondrel())
    {
        instance->setBusesLayout (makeLayout (2, 2));
        instance->prepareToPlay (sampleRate, blockLength);
    }

    ~SineThroughPlugin() { instance->releaseResources(); }

    void set (const char* name, float value)
    {
        if (auto* parameter = findParameter (*instance, name))
            parameter->setValueNotifyingHost (value);
    }

    void processSeconds (double seconds)
    {
        const auto blocks = (int) std::ceil (seconds * sampleRate / blockLength);
        for (int b = 0; b < blocks; ++b)
            processBlock();
    }

    void processBlock()
    {
        juce::AudioBuffer<float> buffer (2, blockLength);
        for (int i = 0; i < blockLength; ++i)
        {
            const auto sample = sineAmplitude * (float) std::sin (phase);
            phase = std::fmod (phase + juce::MathConstants<double>::twoPi * sineHz / sampleRate,
                               juce::MathConstants<double>::twoPi);
            buffer.setSample (0, i, sample);
            buffer.setSample (1, i, sample);
        }

        juce::MidiBuffer midi;
        instance->processBlock (buffer, midi);
        output.insert (output.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockLength);
        finite = finite && allFinite (buffer, 2);
        lastPeak = buffer.getMagnitude (0, 0, blockLength);
    }

    // The largest sample of the last block: a steady sine's varies by well under 1 % from block
    // to block, the sampled peak of the same wave.
    float lastBlockPeak() const { return lastPeak; }

    size_t mark() const { return output.size(); }

    double largestStep (size_t from, size_t to) const
    {
        double largest = 0.0;
        for (auto i = juce::jmax<size_t> (from, 1); i < to && i < output.size(); ++i)
            largest = juce::jmax (largest, (double) std::abs (output[i] - output[i - 1]));
        return largest;
    }

    const double sampleRate;
    bool finite = true;

private:
    std::unique_ptr<juce::AudioPluginInstance> instance;
    std::vector<float> output;
    double phase = 0.0;
    float lastPeak = 0.0f;
};

struct SwitchCase
{
    const char* name;
    std::function<void (SineThroughPlugin&)> setUp;
    // Makes the change and processes until it is complete.
    std::function<void (SineThroughPlugin&)> change;
};

// Long enough for the longest ramp (8192 samples).
constexpr double settleSeconds = 0.4;
constexpr double steadySeconds = 0.1;

// The voicing switch waits for the plug-in's 50 ms timer, which runs on the plug-in's own
// thread, and is made with the next block after it fired. Blocks go on, each after a short
// pause as between a host's blocks, until the level of the sine shows the switch: the set-up
// of the case gives each voicing a level of its own at the sine's frequency.
void deliverThenPlayUntilTheSwitch (SineThroughPlugin& plugin)
{
    const auto steadyPeak = plugin.lastBlockPeak();
    plugin.processBlock(); // the host hands the change over with the next block
    const auto switched = ConditionWait::until ([&plugin, steadyPeak] {
        pumpMessages (1);
        plugin.processBlock();
        return std::abs (plugin.lastBlockPeak() - steadyPeak) > 0.02f * steadyPeak;
    },
                                                std::chrono::seconds (20));
    EXPECT_TRUE (switched) << "the voicing switch never reached the output";
}

const std::vector<SwitchCase> switchCases {
    { "on/off ramp",
      [] (SineThroughPlugin& p) { p.set ("freqLevel4", 1.0f); p.set ("freqLevel6", 0.2f); },
      [] (SineThroughPlugin& p) {
          p.set ("onBypass", 0.0f);
          p.processSeconds (settleSeconds);
          p.set ("onBypass", 1.0f);
          p.processSeconds (settleSeconds);
      } },
    { "model crossfade",
      [] (SineThroughPlugin& p) { p.set ("freqLevel3", 0.9f); p.set ("freqLevel5", 0.1f); p.set ("freqLevel4", 0.8f); },
      [] (SineThroughPlugin& p) {
          p.set ("equalizerType", 0.5f);
          deliverThenPlayUntilTheSwitch (p);
          p.processSeconds (settleSeconds);
          p.set ("equalizerType", 1.0f);
          deliverThenPlayUntilTheSwitch (p);
          p.processSeconds (settleSeconds);
      } },
    { "band 0 to 1",
      [] (SineThroughPlugin& p) { p.set ("freqLevel4", 0.0f); },
      [] (SineThroughPlugin& p) {
          p.set ("freqLevel4", 1.0f);
          p.processSeconds (settleSeconds);
      } },
    { "level 0 to 1",
      [] (SineThroughPlugin& p) { p.set ("level", 0.0f); },
      [] (SineThroughPlugin& p) {
          p.set ("level", 1.0f);
          p.processSeconds (settleSeconds);
      } },
};
} // namespace

TEST (Glitch, SwitchesStepNoFurtherThanTheSteadySignal)
{
    for (const double sampleRate : { 44100.0, 48000.0, 96000.0 })
    {
        for (const auto& switchCase : switchCases)
        {
            SCOPED_TRACE (juce::String (switchCase.name) + " at " + juce::String (sampleRate) + " Hz");
            SineThroughPlugin plugin (sampleRate);

            switchCase.setUp (plugin);
            plugin.processSeconds (settleSeconds);
            const auto beforeStart = plugin.mark();
            plugin.processSeconds (steadySeconds);
            const auto changeStart = plugin.mark();
            switchCase.change (plugin);
            const auto afterStart = plugin.mark();
            plugin.processSeconds (steadySeconds);

            const auto before = plugin.largestStep (beforeStart, changeStart);
            const auto during = plugin.largestStep (changeStart, afterStart);
            const auto after = plugin.largestStep (afterStart, plugin.mark());
            const auto steady = juce::jmax (before, after);

            std::printf ("[glitch] %-16s %6.0f Hz: largest step before %.5f, during %.5f, after %.5f (%.3f x steady)\n",
                         switchCase.name, sampleRate, before, during, after, during / steady);

            EXPECT_TRUE (plugin.finite);
            EXPECT_GT (before, 0.0);
            EXPECT_LE (during, steady * allowedExcess);
        }
    }
}
