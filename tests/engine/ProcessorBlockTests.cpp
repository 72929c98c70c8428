/*
 * Tests the processor's block handling against reference models fed the same input: passing input
 * before prepare, silence when suspended, channel layouts, long blocks, ramp length per sample
 * rate, the on and off fade and the crossfade between the three models. StereoSession feeds fixed
 * noise through runProcessor in pieces and keeps the whole output, and freshModelOutput runs a
 * model from cleared state from a chosen sample on, so any segment can be compared with what the
 * processor should put out. expectMix checks a ramped mix sample by sample, and switchType sets
 * the type and waits for the switch request so the next block starts a crossfade.
 */
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ProcessorTestSupport;

namespace
{
using Signal = std::vector<float>;

// The largest absolute difference; 0 means the two runs match bit for bit.
float maxDifference (const float* a, const float* b, int n)
{
    float worst = 0.0f;
    for (int i = 0; i < n; ++i)
        worst = juce::jmax (worst, std::abs (a[i] - b[i]));
    return worst;
}

Signal slice (const Signal& s, int start, int length)
{
    // Requires start + length to be within s.
    return Signal (s.begin() + start, s.begin() + start + length);
}

// A stereo input fed to the processor piece by piece, keeping everything it put out.
struct StereoSession
{
    explicit StereoSession (PondrelTX5148AudioProcessor& processorToUse, int totalSamples)
        : processor (processorToUse), inLeft (noise (totalSamples, 1)), inRight (noise (totalSamples, 2)),
          outLeft ((size_t) totalSamples), outRight ((size_t) totalSamples)
    {
    }

    void process (int numSamples)
    {
        auto out = runProcessor (processor, { slice (inLeft, position, numSamples), slice (inRight, position, numSamples) });
        std::copy (out[0].begin(), out[0].end(), outLeft.begin() + position);
        std::copy (out[1].begin(), out[1].end(), outRight.begin() + position);
        // Advancing the position makes the next call continue where this one stopped, in input and
        // output alike.
        position += numSamples;
    }

    // What a model outputs for the input from start on, starting from cleared state.
    template <typename Model>
    std::pair<Signal, Signal> freshModelOutput (int start)
    {
        auto model = makeReferenceModel<Model> (processor);
        // The model runs over all remaining input, longer than any check needs, so every later
        // segment is available.
        auto left = slice (inLeft, start, (int) inLeft.size() - start);
        auto right = slice (inRight, start, (int) inRight.size() - start);
        runModel (*model, left, &right);
        return { left, right };
    }

    PondrelTX5148AudioProcessor& processor;
    Signal inLeft, inRight, outLeft, outRight;
    int position = 0;
};

// How the weight of a mix moves over a ramp: one 2048th a sample, the first sample of the
// ramp already one step along.
struct WeightRamp
{
    float start;
    float stepPerSample;
};

// A rising ramp gives 1/2048 on its first sample and reaches exactly 1 on sample 2047; fallingFrom
// (1) gives 1 - 1/2048 first and 0 on sample 2047.
constexpr float rampStep = 1.0f / 2048.0f;
constexpr WeightRamp risingFromZero { 0.0f, rampStep };
constexpr WeightRamp fallingFrom (float start) { return { start, -rampStep }; }

// Sample i of output must be (1 - w) a[i] + w b[i], with w following the ramp. Wrap calls in
// ASSERT_NO_FATAL_FAILURE: the first wrong sample ends the test.
void expectMix (const float* output, const float* a, const float* b, WeightRamp w, int numSamples)
{
    for (int i = 0; i < numSamples; ++i)
    {
        // For i = 0 the weight is start plus one step; for i = 2047 it is start plus 2048 steps, a
        // full unit away from start.
        const auto weight = w.start + (float) (i + 1) * w.stepPerSample;
        const auto expected = (1.0f - weight) * a[i] + weight * b[i];
        // A fatal assertion in a void helper returns only from the helper, hence the wrapper at
        // each call.
        ASSERT_NEAR (output[i], expected, 1e-5f) << i;
    }
}

// Switches the type and lets the timer fire, without processing in between.
void switchType (PondrelTX5148AudioProcessor& p, float typeValue)
{
    setValue (p, ParameterIndex::equalizerType, typeValue);
    // Fails the calling test when the switch request does not arrive.
    ASSERT_TRUE (waitForSwitchRequest (p));
}

struct ProcessorPrepared : ::testing::Test
{
    void SetUp() override
    {
        // Values are set before prepare, so the first block already runs with them.
        setAudibleValues (p);
        p.prepareToPlay (testSampleRate, testBlockSize);
    }

    PondrelTX5148AudioProcessor p;
};
} // namespace

//==============================================================================
TEST (ProcessorBlock, UnpreparedPassesInputsAndClearsOutputsWithoutInput)
{
    PondrelTX5148AudioProcessor p;
    // One input and two outputs: the second output has no input and must come out cleared,
    // whatever the buffer held.
    p.setPlayConfigDetails (1, 2, testSampleRate, testBlockSize);
    const auto input = noise (256, 3);

    // The 0.25 in the second channel shows whether that output was cleared or passed on.
    auto out = runProcessor (p, { input, Signal (256, 0.25f) }, 256);

    EXPECT_EQ (out[0], input);
    EXPECT_EQ (out[1], Signal (256, 0.0f));
}

TEST_F (ProcessorPrepared, SuspendedProcessorIsSilent)
{
    p.suspendProcessing (true);
    auto out = runProcessor (p, { noise (512, 1), noise (512, 2) });
    p.suspendProcessing (false);

    EXPECT_EQ (out[0], Signal (512, 0.0f));
    EXPECT_EQ (out[1], Signal (512, 0.0f));
}

TEST (ProcessorBlock, ChannelLayouts)
{
    struct Case
    {
        int ins, outs;
        bool heard;
    };
    const Case cases[] = {
        { 1, 1, true },
        { 1, 2, true },
        { 1, 3, true },
        { 2, 1, true },
        { 2, 2, true },
        { 1, 1, false },
        { 1, 2, false },
        { 1, 3, false },
        { 2, 1, false },
        { 2, 2, false },
    };
    const int total = 3 * testBlockSize + 100;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.ins) + " in, " + juce::String (c.outs) + " out, " + (c.heard ? "heard" : "dry"));

        PondrelTX5148AudioProcessor p;
        setAudibleValues (p);
        // Here 1 means the equaliser is heard and 0 fully dry.
        setValue (p, ParameterIndex::onBypass, c.heard ? 1.0f : 0.0f);
        p.setPlayConfigDetails (c.ins, c.outs, testSampleRate, testBlockSize);
        p.prepareToPlay (testSampleRate, testBlockSize);

        const int channels = juce::jmax (c.ins, c.outs);
        std::vector<Signal> input;
        for (int ch = 0; ch < channels; ++ch)
            input.push_back (ch < c.ins ? noise (total, ch + 1) : Signal ((size_t) total, 0.25f));

        const auto out = runProcessor (p, input);

        auto expectedLeft = input[0];
        // A single input feeds both sides: the model runs mono and its result is copied to the
        // right side.
        auto expectedRight = c.ins == 2 ? input[1] : input[0];
        if (c.heard)
        {
            auto model = makeReferenceModel<BossGE7> (p);
            if (c.ins == 2)
            {
                runModel (*model, expectedLeft, &expectedRight);
            }
            else
            {
                runModel (*model, expectedLeft, nullptr);
                expectedRight = expectedLeft;
            }
        }

        // Exact equality: the processor must do the same arithmetic as the reference model.
        EXPECT_EQ (maxDifference (out[0].data(), expectedLeft.data(), total), 0.0f);
        if (channels >= 2)
        {
            EXPECT_EQ (maxDifference (out[1].data(), expectedRight.data(), total), 0.0f);
        }

        // Further outputs: silent while the equaliser is heard, the input when fully dry.
        for (int ch = 2; ch < c.outs; ++ch)
            EXPECT_EQ (out[(size_t) ch], c.heard ? Signal ((size_t) total, 0.0f) : input[0]);
    }
}

TEST (ProcessorBlock, BlockLongerThanPreparedIsProcessedWhole)
{
    PondrelTX5148AudioProcessor p;
    setAudibleValues (p);
    p.prepareToPlay (testSampleRate, 256);

    const int total = 1500;
    auto left = noise (total, 1), right = noise (total, 2);
    // One block of 1500 samples while prepared for 256.
    const auto out = runProcessor (p, { left, right }, total);

    auto model = makeReferenceModel<BossGE7> (p, testSampleRate, 256);
    runModel (*model, left, &right, total);
    EXPECT_EQ (maxDifference (out[0].data(), left.data(), total), 0.0f);
    EXPECT_EQ (maxDifference (out[1].data(), right.data(), total), 0.0f);
    // The block size allocated at prepare stays 256 although the block was longer.
    EXPECT_EQ (p.allocatedBlockSize, 256);
}

TEST (ProcessorBlock, RampLengthFollowsTheSampleRate)
{
    // The ramp steps from 1024 to 2048 samples between 34049.9 and 34050 Hz, reaches 4096 at 68000
    // and 8192 at 136000.
    const std::pair<double, int> rows[] = {
        { 22050.0, 1024 },
        { 34049.9, 1024 },
        { 34050.0, 2048 },
        { 44100.0, 2048 },
        { 48000.0, 2048 },
        { 68000.0, 4096 },
        { 96000.0, 4096 },
        { 136000.0, 8192 },
        { 192000.0, 8192 },
    };

    for (const auto& [rate, length] : rows)
    {
        PondrelTX5148AudioProcessor p;
        p.prepareToPlay (rate, testBlockSize);
        EXPECT_EQ (p.rampLength, length) << rate;
        // The reciprocal must match bit for bit, since the mix is computed with it.
        EXPECT_EQ (p.invRampLength, 1.0f / (float) length) << rate;
    }
}

//==============================================================================
TEST_F (ProcessorPrepared, SwitchingOffFadesLinearlyToExactlyTheInput)
{
    StereoSession session (p, 1024 + 4096);
    session.process (1024);
    setValue (p, ParameterIndex::onBypass, 0.0f);
    session.process (4096);

    const auto wet = session.freshModelOutput<BossGE7> (0);
    // From sample 1024 the output is a mix of input and wet signal, with the wet weight falling
    // from 1 over 2048 samples.
    ASSERT_NO_FATAL_FAILURE (expectMix (session.outLeft.data() + 1024, session.inLeft.data() + 1024,
                                        wet.first.data() + 1024, fallingFrom (1.0f), 2048));

    // The ramp's last sample, 2047 after the switch, has wet weight 0, so from there the output is
    // the input exactly.
    const int dryFrom = 1024 + 2047;
    EXPECT_EQ (maxDifference (session.outLeft.data() + dryFrom, session.inLeft.data() + dryFrom, 4096 - 2047), 0.0f);
    EXPECT_EQ (maxDifference (session.outRight.data() + dryFrom, session.inRight.data() + dryFrom, 4096 - 2047), 0.0f);
}

TEST_F (ProcessorPrepared, SwitchingOnAgainStartsTheModelFromClearedState)
{
    StereoSession session (p, 1024 + 4096 + 4096);
    session.process (1024);
    setValue (p, ParameterIndex::onBypass, 0.0f);
    session.process (4096);
    setValue (p, ParameterIndex::onBypass, 1.0f);
    session.process (4096);

    const int onAt = 1024 + 4096;
    // The wet side is a model started at the switch from cleared state, not the one that ran
    // before the fade out.
    const auto wet = session.freshModelOutput<BossGE7> (onAt);
    ASSERT_NO_FATAL_FAILURE (expectMix (session.outLeft.data() + onAt, session.inLeft.data() + onAt,
                                        wet.first.data(), risingFromZero, 2048));

    EXPECT_EQ (maxDifference (session.outLeft.data() + onAt + 2047, wet.first.data() + 2047, 4096 - 2047), 0.0f);
    EXPECT_EQ (maxDifference (session.outRight.data() + onAt + 2047, wet.second.data() + 2047, 4096 - 2047), 0.0f);
}

TEST_F (ProcessorPrepared, ReversalMidRampStartsAFullRampFromTheGainReached)
{
    StereoSession session (p, 1024 + 2048 + 1024);
    setValue (p, ParameterIndex::onBypass, 0.0f);
    session.process (1024);
    // Halfway through the 2048-sample fade the wet gain is 0.5.
    EXPECT_NEAR (p.wetGain, 0.5f, 1e-6f);

    setValue (p, ParameterIndex::onBypass, 1.0f);
    session.process (1024);
    // The reversal starts a full ramp of rampLength samples from 0.5: each sample moves (1 - 0.5)
    // / 2048, so 1024 samples reach 0.75 and the counter 1024.
    EXPECT_NEAR (p.wetGain, 0.75f, 1e-5f);
    EXPECT_EQ (p.rampCounter, 1024);

    session.process (1024);
    EXPECT_NEAR (p.wetGain, 1.0f, 1e-5f);
    // After the second 1024 samples the ramp is complete at exactly full gain.
    EXPECT_EQ (p.rampCounter, p.rampLength);
}

//==============================================================================
TEST_F (ProcessorPrepared, TypeChangeCrossfadesFromTheFirstBlockAfterTheTimerOverTheRampLength)
{
    StereoSession session (p, 512 + 3072);
    session.process (512);
    switchType (p, 0.5f);
    session.process (3072);

    // Once the crossfade ends, the bass model is current and no crossfade remains.
    EXPECT_EQ (p.currentModel.load(), 1);
    EXPECT_FALSE (p.crossfadeActive);

    const auto guitar = session.freshModelOutput<BossGE7> (0);
    // The incoming bass model starts at the switch from cleared state; the output mixes it with
    // the guitar model, whose weight falls from 1.
    const auto bass = session.freshModelOutput<BossGE7B> (512);
    ASSERT_NO_FATAL_FAILURE (expectMix (session.outLeft.data() + 512, bass.first.data(),
                                        guitar.first.data() + 512, fallingFrom (1.0f), 2048));

    EXPECT_EQ (maxDifference (session.outLeft.data() + 512 + 2047, bass.first.data() + 2047, 3072 - 2047), 0.0f);
    EXPECT_EQ (maxDifference (session.outRight.data() + 512 + 2047, bass.second.data() + 2047, 3072 - 2047), 0.0f);
}

TEST_F (ProcessorPrepared, LiveBandChangeDuringACrossfadeGoesToTheIncomingModel)
{
    StereoSession session (p, 1024);
    switchType (p, 0.5f);
    session.process (512);

    // Targets are taken mid-crossfade, before a band value changes.
    const auto guitarBefore = p.guitarModel.getBand (0).getTargetCoefficients();
    const auto bassBefore = p.bassModel.getBand (0).getTargetCoefficients();
    setValue (p, ParameterIndex::freqLevel1, 1.0f);
    session.process (512);

    // The outgoing guitar model keeps its old target while the incoming bass model takes the new
    // one.
    EXPECT_EQ (p.guitarModel.getBand (0).getTargetCoefficients().b0, guitarBefore.b0);
    EXPECT_NE (p.bassModel.getBand (0).getTargetCoefficients().b0, bassBefore.b0);
}

TEST_F (ProcessorPrepared, ThirdTypeRestartsTheCrossfadeFromTheCurrentModel)
{
    StereoSession session (p, 1024 + 3072);
    switchType (p, 0.5f);
    session.process (1024);
    // Half of the 2048-sample crossfade has run.
    EXPECT_NEAR (p.crossfade, 0.5f, 1e-6f);

    switchType (p, 1.0f);
    session.process (3072);
    EXPECT_EQ (p.currentModel.load(), 2);

    const auto guitar = session.freshModelOutput<BossGE7> (0);
    const auto wide = session.freshModelOutput<BossGEB7> (1024);
    // The mix runs from guitar to wide over a full ramp, as if bass had never come in: the
    // half-faded bass model drops out of the output.
    ASSERT_NO_FATAL_FAILURE (expectMix (session.outLeft.data() + 1024, wide.first.data(),
                                        guitar.first.data() + 1024, fallingFrom (1.0f), 2048));
    EXPECT_EQ (maxDifference (session.outLeft.data() + 1024 + 2047, wide.first.data() + 2047, 3072 - 2047), 0.0f);
}

TEST_F (ProcessorPrepared, ReturningToTheFadingModelTurnsTheFadeRoundWithoutResettingIt)
{
    StereoSession session (p, 1024 + 2048);
    switchType (p, 0.5f);
    session.process (1024);

    // Back to guitar while the fade towards bass stands at half.
    switchType (p, 0.0f);
    session.process (2048);
    EXPECT_EQ (p.currentModel.load(), 0);
    EXPECT_FALSE (p.crossfadeActive);

    // The mix carries on from where it stood and is back on the guitar model after the half
    // ramp that remains; that model ran undisturbed all along.
    const auto guitar = session.freshModelOutput<BossGE7> (0);
    // The bass model started at sample 0 here, because the switch came before any block.
    const auto bass = session.freshModelOutput<BossGE7B> (0);
    ASSERT_NO_FATAL_FAILURE (expectMix (session.outLeft.data() + 1024, guitar.first.data() + 1024,
                                        bass.first.data() + 1024, fallingFrom (0.5f), 1024));
    // From sample 2047 on, the output is the guitar model alone.
    EXPECT_EQ (maxDifference (session.outLeft.data() + 2047, guitar.first.data() + 2047, 3072 - 2047), 0.0f);
}

TEST_F (ProcessorPrepared, TypeChangeWhileFullyDryTakesEffectSilently)
{
    setValue (p, ParameterIndex::onBypass, 0.0f);
    StereoSession session (p, 4096);
    session.process (2048);
    switchType (p, 1.0f);
    session.process (2048);

    EXPECT_EQ (p.currentModel.load(), 2);
    EXPECT_FALSE (p.crossfadeActive);
    // While fully dry, the output after the switch is still exactly the input.
    EXPECT_EQ (slice (session.outLeft, 2048, 2048), slice (session.inLeft, 2048, 2048));
}

TEST_F (ProcessorPrepared, SyncDuringACrossfadeMakesTheTypesModelCurrentAtOnce)
{
    StereoSession session (p, 1024 + 1024);
    switchType (p, 0.5f);
    session.process (1024);

    // syncDsp is called with processing suspended, so no block runs alongside it.
    p.suspendProcessing (true);
    p.syncDsp();
    p.suspendProcessing (false);
    EXPECT_EQ (p.currentModel.load(), 1);
    EXPECT_EQ (p.targetModel.load(), 1);
    EXPECT_FALSE (p.crossfadeActive);

    session.process (1024);
    const auto bass = session.freshModelOutput<BossGE7B> (1024);
    // After the sync the output is the bass model from cleared state at sample 1024, exactly.
    EXPECT_EQ (maxDifference (session.outLeft.data() + 1024, bass.first.data(), 1024), 0.0f);
}
