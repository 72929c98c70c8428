/*
 * Tests that the processor never puts out NaN or infinity, whatever the input and whatever state
 * it is in. Each case builds a processor with bringInto, runs input through runProcessor and
 * checks the result with allFinite. The first test also runs a second processor, in the same
 * state, on a copy of the input with the bad samples set to zero, and expects exactly the same
 * output. The second test drives input near the float limit through full boost.
 */
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ProcessorTestSupport;

// Whatever the host feeds in, no infinity or NaN comes out: a host's mix bus would carry it on.
namespace
{
using Signal = std::vector<float>;

// Returns false at the first sample that is NaN or either infinity; an empty set of channels
// counts as finite.
bool allFinite (const std::vector<Signal>& channels)
{
    for (const auto& channel : channels)
        for (const auto sample : channel)
            if (! std::isfinite (sample))
                return false;
    return true;
}

// The states each case starts from; SCOPED_TRACE prints a state as its position in this list.
enum class State
{
    unprepared,
    heard,
    dry,
    rampingOff,
    crossfading
};

// Sets up a fresh processor in the given state, and the order of steps decides the state. Dry
// turns the equaliser off before prepareToPlay and rampingOff turns it off after, so the two
// differ only in when the change arrives. Crossfading waits until the type timer has posted its
// switch request, so the next block carries it out. ASSERT_TRUE only leaves this helper, so the
// test goes on after a failed wait.
void bringInto (PondrelTX5148AudioProcessor& p, State state, int ins, int outs)
{
    setAudibleValues (p);
    p.setPlayConfigDetails (ins, outs, testSampleRate, testBlockSize);
    // Unprepared stops here, so prepareToPlay is never called before processing.
    if (state == State::unprepared)
        return;

    if (state == State::dry)
        setValue (p, ParameterIndex::onBypass, 0.0f);

    p.prepareToPlay (testSampleRate, testBlockSize);

    if (state == State::rampingOff)
        setValue (p, ParameterIndex::onBypass, 0.0f);

    if (state == State::crossfading)
    {
        setValue (p, ParameterIndex::equalizerType, 1.0f);
        ASSERT_TRUE (waitForSwitchRequest (p));
    }
}
} // namespace

TEST (ProcessorFiniteOutput, NonFiniteInputSamplesBecomeSilence)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();
    const int total = 3 * testBlockSize;

    struct Layout
    {
        int ins, outs;
    };
    for (const auto layout : { Layout { 2, 2 }, Layout { 1, 2 }, Layout { 1, 3 }, Layout { 2, 1 } })
    {
        for (const auto state : { State::unprepared, State::heard, State::dry, State::rampingOff, State::crossfading })
        {
            SCOPED_TRACE (juce::String (layout.ins) + " in, " + juce::String (layout.outs) + " out, state "
                          + juce::String ((int) state));

            // Buffers cover the larger of the input and output counts, and channels past the
            // inputs start as zeros; for example, 1 in and 3 out gives one noise channel and two
            // silent ones.
            const int channels = juce::jmax (layout.ins, layout.outs);
            std::vector<Signal> input, silenced;
            for (int ch = 0; ch < channels; ++ch)
                input.push_back (ch < layout.ins ? noise (total, ch + 1) : Signal ((size_t) total, 0.0f));

            silenced = input;
            // Each input channel gets all four bad values, shifted by 37 samples per channel; for
            // example, channel 1 has them at 47, 137, 737 and 1337. The same positions are zero in
            // silenced.
            const std::pair<int, float> spoilt[] = { { 10, nan }, { 100, inf }, { 700, -inf }, { 1300, -nan } };
            for (int ch = 0; ch < layout.ins; ++ch)
                for (const auto& [position, value] : spoilt)
                {
                    input[(size_t) ch][(size_t) (position + 37 * ch)] = value;
                    silenced[(size_t) ch][(size_t) (position + 37 * ch)] = 0.0f;
                }

            // Two separate processors in the same state, so the reference shares no filter history
            // with p.
            PondrelTX5148AudioProcessor p, reference;
            bringInto (p, state, layout.ins, layout.outs);
            bringInto (reference, state, layout.ins, layout.outs);

            const auto out = runProcessor (p, input);
            EXPECT_TRUE (allFinite (out));
            // Exactly what the same input with those samples at 0 gives.
            const auto expected = runProcessor (reference, silenced);
            // Only the output channels are compared, so in the 2-in, 1-out layout the second
            // buffer channel is left out.
            for (int ch = 0; ch < layout.outs; ++ch)
                EXPECT_EQ (out[(size_t) ch], expected[(size_t) ch]) << ch;
        }
    }
}

TEST (ProcessorFiniteOutput, ExtremeInputThroughFullBoostStaysFinite)
{
    // Near the largest float, +15 dB in every band and on the level overflows single precision.
    for (const auto state : { State::heard, State::rampingOff, State::crossfading })
    {
        PondrelTX5148AudioProcessor p;
        bringInto (p, state, 2, 2);
        for (int index = ParameterIndex::freqLevel1; index <= ParameterIndex::level; ++index)
            setValue (p, index, 1.0f);

        auto left = noise (4096, 5), right = noise (4096, 6);
        for (auto* channel : { &left, &right })
            for (auto& s : *channel)
                s = s < 0.0f ? -3.0e38f : 3.0e38f;

        EXPECT_TRUE (allFinite (runProcessor (p, { left, right }))) << (int) state;
    }
}
