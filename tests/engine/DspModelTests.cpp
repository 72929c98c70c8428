/*
 * Checks the public behaviour of the three seven-band EQ models: names and default parameters, the
 * mono and stereo paths, bypass fades and their reversal, growth of the dry copies for long
 * blocks, and non-finite samples. Each test prepares its models with prepareModel, runs seeded
 * noise through them, and compares the output bit for bit, either with a second model fed the same
 * calls or with the dry input. The bypass states the tests expect are 0 when off, 1 while fading
 * in, 2 when active and 3 while fading out.
 */
#include "engine/ParameterIndices.h"
#include "engine/dsp/BossGE7.h"
#include "engine/dsp/BossGE7B.h"
#include "engine/dsp/BossGEB7.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
// bandAndLevelValues holds the seven band values and then the level, indexed from freqLevel1, so
// it needs eight entries; the default of 0.5 everywhere is the flat setting and 0 dB.
void prepareModel (SevenBandEqModel& model, float sampleRate, int blockSize, float onValue = 1.0f,
                   const std::vector<float>& bandAndLevelValues = std::vector<float> (8, 0.5f))
{
    model.setSampleRate (sampleRate);
    model.setBlockSize (blockSize, true);
    // The reset comes before updateAll. The golden script relies on an updateAll without a reset
    // letting every band ramp from where it stands.
    model.reset();
    model.setParameter (ModelParameterIndex::onBypass, onValue);
    for (int k = ModelParameterIndex::freqLevel1; k <= ModelParameterIndex::level; ++k)
        model.setParameter (k, bandAndLevelValues[(size_t) (k - ModelParameterIndex::freqLevel1)]);
    model.updateAll();
}

// Values that colour the sound audibly, so that processed and dry signals differ.
const std::vector<float> colouring { 0.9f, 0.2f, 0.7f, 0.1f, 0.8f, 0.3f, 0.6f, 0.8f };

// The same seed always gives the same samples, uniform in [-0.5, 0.5), so two models can be fed
// identical input.
std::vector<float> noise (size_t length, int seed)
{
    juce::Random random (seed);
    std::vector<float> x (length);
    for (auto& s : x)
        s = random.nextFloat() - 0.5f;
    return x;
}

bool allFinite (const std::vector<float>& x)
{
    for (float s : x)
        if (! std::isfinite (s))
            return false;
    return true;
}

// A size mismatch fails, a NaN matches only a NaN with the same bits, and +0 and -0 count as
// different.
bool sameBits (const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
}
} // namespace

//==============================================================================
TEST (DspModel, NamesAndDefaults)
{
    BossGE7 guitar;
    BossGE7B bass;
    BossGEB7 wide;
    EXPECT_STREQ (guitar.getName(), "BossGE7");
    EXPECT_STREQ (bass.getName(), "BossGE7B");
    EXPECT_STREQ (wide.getName(), "BossGEB7");

    const char* names[3][9] = {
        { "OnBypass", "FreqLevel100", "FreqLevel200", "FreqLevel400", "FreqLevel800", "FreqLevel1.6k", "FreqLevel3.2k", "FreqLevel6.4k", "Level" },
        { "OnBypass", "FreqLevel62", "FreqLevel125", "FreqLevel250", "FreqLevel500", "FreqLevel1k", "FreqLevel2k", "FreqLevel4k", "Level" },
        { "OnBypass", "FreqLevel50", "FreqLevel120", "FreqLevel400", "FreqLevel500", "FreqLevel800", "FreqLevel4.5k", "FreqLevel10k", "Level" },
    };
    SevenBandEqModel* models[] = { &guitar, &bass, &wide };

    for (int m = 0; m < 3; ++m)
    {
        SevenBandEqModel& model = *models[m];
        EXPECT_EQ (model.getNumParameters(), 9);
        for (int i = 0; i < 9; ++i)
        {
            EXPECT_STREQ (model.getParameterName (i), names[m][i]);
            // A fresh model starts at its defaults: on (1) and every band and the level at 0.5.
            EXPECT_EQ (model.getParameter (i), i == ModelParameterIndex::onBypass ? 1.0f : 0.5f);
            EXPECT_EQ (model.getDefaultParameterValue (i), i == ModelParameterIndex::onBypass ? 1.0f : 0.5f);
        }
        // Index 9 is one past the last parameter: it has an empty name and a default of 0.
        EXPECT_STREQ (model.getParameterName (9), "");
        EXPECT_EQ (model.getDefaultParameterValue (9), 0.0f);
        EXPECT_EQ (model.getLevelTarget(), 1.0f);
        EXPECT_EQ (model.getBypassState(), 2);

        // Indices that no caller passes are ignored, not written.
        model.setParameter (9, 0.25f);
        model.setParameter (-1, 0.25f);
        EXPECT_EQ (model.getParameter (9), 0.0f);
    }

    BiquadPeakEQ peak;
    BiquadHighShelfEQ shelf;
    EXPECT_STREQ (peak.getName(), "BiquadPeakEQ");
    EXPECT_STREQ (shelf.getName(), "BiquadHighShelfEQ");
}

TEST (DspModel, MonoMatchesTheLeftChannelOfStereo)
{
    // Both models get identical preparation. The mono output must equal the stereo left channel
    // bit for bit, so the right channel never leaks into the left.
    BossGE7B stereo, mono;
    prepareModel (stereo, 44100.0f, 256, 1.0f, colouring);
    prepareModel (mono, 44100.0f, 256, 1.0f, colouring);

    auto left = noise (1024, 1), right = noise (1024, 2);
    auto monoSamples = left;
    for (size_t start = 0; start < 1024; start += 256)
    {
        stereo.processStereo (left.data() + start, right.data() + start, 256);
        mono.processMono (monoSamples.data() + start, 256);
    }
    EXPECT_TRUE (sameBits (left, monoSamples));
}

TEST (DspModel, ProcessDispatchesOnTheInputChannelCount)
{
    BossGE7 model, reference;
    prepareModel (model, 48000.0f, 128, 1.0f, colouring);
    prepareModel (reference, 48000.0f, 128, 1.0f, colouring);

    auto left = noise (128, 3), right = noise (128, 4);
    auto expected = left;
    reference.processMono (expected.data(), 128);

    // With the default single input channel, process runs the mono path on the left channel, and
    // the right channel ends up holding the same result.
    model.process (left.data(), right.data(), 128); // one input channel by default
    EXPECT_TRUE (sameBits (left, expected));
    EXPECT_TRUE (sameBits (right, expected));

    const auto untouched = noise (128, 5);
    auto l = untouched, r = untouched;
    // With three input channels, process leaves the buffer it is given as it was.
    model.setNumInputChannels (3);
    model.process (l.data(), r.data(), 128);
    EXPECT_TRUE (sameBits (l, untouched));
}

//==============================================================================
TEST (DspModel, OnBypassAtExactlyHalfCountsAsOff)
{
    BossGE7 model;
    // An onBypass value of exactly 0.5 gives state 0, so the block comes out dry.
    prepareModel (model, 48000.0f, 64, 0.5f, colouring);
    EXPECT_EQ (model.getBypassState(), 0);

    const auto dry = noise (64, 6);
    auto x = dry;
    model.processMono (x.data(), 64);
    EXPECT_TRUE (sameBits (x, dry));
}

namespace
{
// Runs a block through the mono or the stereo path; the right channel gets its own signal.
void processBlock (SevenBandEqModel& model, bool stereo, std::vector<float>& left, std::vector<float>& right)
{
    // In mono only the left vector is processed and the right one is left as it was.
    if (stereo)
        model.processStereo (left.data(), right.data(), (int) left.size());
    else
        model.processMono (left.data(), (int) left.size());
}
} // namespace

TEST (DspModel, FadeOutEndsDryWithClearHistories)
{
    const float fs = 48000.0f;
    const size_t block = 1024;

    for (bool stereo : { false, true })
    {
        SCOPED_TRACE (stereo ? "stereo" : "mono");
        BossGE7 model;
        prepareModel (model, fs, (int) block, 1.0f, colouring);
        auto warmUpLeft = noise (block, 7), warmUpRight = noise (block, 70);
        processBlock (model, stereo, warmUpLeft, warmUpRight);

        // Turning the model off while it is active starts a fade out (state 3), whose length the
        // model reports.
        model.setParameter (ModelParameterIndex::onBypass, 0.0f);
        model.updateParameter (ModelParameterIndex::onBypass);
        EXPECT_EQ (model.getBypassState(), 3);
        const size_t fadeLength = (size_t) model.getBypassFadeLength();

        const auto dryLeft = noise (block, 8), dryRight = noise (block, 80);
        auto left = dryLeft, right = dryRight;
        processBlock (model, stereo, left, right);
        // The 1024-sample block is longer than the fade, so the fade finishes within it and the
        // model ends off.
        EXPECT_EQ (model.getBypassState(), 0);

        EXPECT_NE (left[10], dryLeft[10]); // still partly processed early in the fade
        // The check starts two samples past the fade length, leaving out the sample that settles
        // the weights.
        for (size_t i = fadeLength + 2; i < block; ++i)
        {
            ASSERT_EQ (left[i], dryLeft[i]) << i;
            if (stereo)
            {
                ASSERT_EQ (right[i], dryRight[i]) << i;
            }
        }

        // Switched on again, it must sound exactly like a model that never ran: clear histories.
        BossGE7 fresh;
        // The fresh model is prepared off, so both models are in state 0 before they are switched
        // on together.
        prepareModel (fresh, fs, (int) block, 0.0f, colouring);
        for (SevenBandEqModel* m : { static_cast<SevenBandEqModel*> (&model), static_cast<SevenBandEqModel*> (&fresh) })
        {
            m->setParameter (ModelParameterIndex::onBypass, 1.0f);
            m->updateParameter (ModelParameterIndex::onBypass);
            EXPECT_EQ (m->getBypassState(), 1);
        }

        auto a = noise (block, 9), b = noise (block, 90);
        auto c = a, d = b;
        // Equal bits after a whole fade in show that the fade out left the first model with the
        // same cleared filter histories as a model that has never processed anything.
        processBlock (model, stereo, a, b);
        processBlock (fresh, stereo, c, d);
        EXPECT_TRUE (sameBits (a, c));
        EXPECT_TRUE (sameBits (b, d));
        EXPECT_EQ (model.getBypassState(), 2);
    }
}

TEST (DspModel, ReversedFadeContinuesFromItsWeights)
{
    BossGE7 model;
    prepareModel (model, 44100.0f, 512, 1.0f, colouring);

    model.setParameter (ModelParameterIndex::onBypass, 0.0f);
    model.updateParameter (ModelParameterIndex::onBypass);
    const int fadeLength = model.getBypassFadeLength();
    auto x = noise (50, 10);
    // Fifty samples into the fade out, the model is still in state 3.
    model.processMono (x.data(), 50); // a quarter of the way out
    EXPECT_EQ (model.getBypassState(), 3);

    model.setParameter (ModelParameterIndex::onBypass, 1.0f);
    model.updateParameter (ModelParameterIndex::onBypass);
    EXPECT_EQ (model.getBypassState(), 1);
    // Reversing the fade keeps its length and starts a fade in (state 1) from the current weights.
    EXPECT_EQ (model.getBypassFadeLength(), fadeLength);

    // Back in after the 50 steps it took to get here (and the sample that settles the weights),
    // not after a whole fade.
    int samplesBackIn = 0;
    auto y = noise ((size_t) fadeLength, 11);
    // The loop feeds one sample at a time, so samplesBackIn counts exactly how many samples the
    // return took. It is capped at one whole fade in case state 2 is never reached.
    while (model.getBypassState() != 2 && samplesBackIn < fadeLength)
        model.processMono (y.data() + samplesBackIn++, 1);

    EXPECT_EQ (model.getBypassState(), 2);
    // Fifty samples out should take fifty back, plus the settling sample and one of slack, which
    // gives 50 to 52. That is well under half the fade, whereas restarting the fade would take all
    // of it.
    EXPECT_GE (samplesBackIn, 50);
    EXPECT_LE (samplesBackIn, 52);
    EXPECT_LT (samplesBackIn, fadeLength / 2);
}

//==============================================================================
TEST (DspModel, LongerBlockThanPreparedGrowsTheDryCopies)
{
    BossGE7B model;
    prepareModel (model, 44100.0f, 256, 1.0f, colouring);
    EXPECT_EQ (model.getBlockSize(), 256);

    // A fade uses the dry copies over the whole block.
    model.setParameter (ModelParameterIndex::onBypass, 0.0f);
    model.updateParameter (ModelParameterIndex::onBypass);
    auto left = noise (1000, 12), right = noise (1000, 13);
    // The block of 1000 samples is longer than the prepared 256. The model raises its block size
    // to 1000 and grows the dry copies it needs for the fade.
    model.processStereo (left.data(), right.data(), 1000);
    EXPECT_EQ (model.getBlockSize(), 1000);
    EXPECT_GE (model.getAllocatedDryCopyLength(), 1000);
    EXPECT_TRUE (allFinite (left) && allFinite (right));

    // A shorter prepared size keeps the larger arrays; a larger one without reallocation
    // still gets arrays that hold it.
    model.setBlockSize (512, false);
    // Shrinking the prepared size lowers the reported block size but keeps the 1000-sample arrays.
    EXPECT_EQ (model.getBlockSize(), 512);
    EXPECT_GE (model.getAllocatedDryCopyLength(), 1000);
    model.setBlockSize (4000, false);
    // Growing the prepared size without reallocation still leaves arrays of at least 4000 samples.
    EXPECT_GE (model.getAllocatedDryCopyLength(), 4000);

    model.setParameter (ModelParameterIndex::onBypass, 1.0f);
    model.updateParameter (ModelParameterIndex::onBypass);
    std::vector<float> l (4000, 0.1f), r (4000, 0.1f);
    model.processStereo (l.data(), r.data(), 4000);
    EXPECT_EQ (model.getBlockSize(), 4000);
    EXPECT_TRUE (allFinite (l) && allFinite (r));

    auto m = noise (6000, 14);
    // The mono path grows its block size and dry copies too, here to 6000.
    model.processMono (m.data(), 6000);
    EXPECT_EQ (model.getBlockSize(), 6000);
    EXPECT_GE (model.getAllocatedDryCopyLength(), 6000);
}

//==============================================================================
TEST (DspModel, NonFiniteInputDoesNotPoisonLaterBlocks)
{
    const float badValues[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity() };

    // Each bad value is tried in mono and stereo, both with the model active and in the middle of
    // a fade in. A model prepared off and then switched on is fading in; a model prepared on and
    // switched on again stays active.
    for (float bad : badValues)
        for (bool stereo : { false, true })
            for (float onValue : { 1.0f, 0.0f }) // active, and in the middle of a fade in
            {
                SCOPED_TRACE (testing::Message() << bad << (stereo ? " stereo" : " mono") << " on " << onValue);
                BossGEB7 model, reference;
                for (SevenBandEqModel* m : { static_cast<SevenBandEqModel*> (&model), static_cast<SevenBandEqModel*> (&reference) })
                {
                    prepareModel (*m, 48000.0f, 256, onValue, colouring);
                    m->setParameter (ModelParameterIndex::onBypass, 1.0f);
                    m->updateParameter (ModelParameterIndex::onBypass);
                }

                auto left = noise (256, 15), right = noise (256, 16);
                left[100] = bad;
                right[101] = bad;
                if (stereo)
                    model.processStereo (left.data(), right.data(), 256);
                else
                    model.processMono (left.data(), 256);
                // What the bad sample reached comes out as silence, not as infinity or NaN.
                EXPECT_TRUE (allFinite (left));
                // The bad sample comes out as silence, while the sample before it is computed as
                // usual.
                EXPECT_EQ (left[100], 0.0f);
                EXPECT_NE (left[99], 0.0f);

                // The reference sees silence instead, which leaves its filters at rest too.
                std::vector<float> silentLeft (256, 0.0f), silentRight (256, 0.0f);
                // Running the silent block moves the reference's fade and ramps through the same
                // 256 samples as the model. clearState then puts its filters at rest, so both
                // models should go into the next block in the same state.
                reference.processStereo (silentLeft.data(), silentRight.data(), 256);
                reference.clearState();

                auto a = noise (256, 17), b = noise (256, 18);
                auto c = a, d = b;
                if (stereo)
                {
                    model.processStereo (a.data(), b.data(), 256);
                    reference.processStereo (c.data(), d.data(), 256);
                    // The right channel is compared only in stereo, since the mono path leaves b
                    // and d as they were.
                    EXPECT_TRUE (sameBits (b, d));
                }
                else
                {
                    model.processMono (a.data(), 256);
                    reference.processMono (c.data(), 256);
                }
                EXPECT_TRUE (allFinite (a));
                EXPECT_TRUE (sameBits (a, c));
            }
}

// No infinity or NaN leaves a model, wherever it would come from: a finite input loud enough to
// overflow the float output, or a non-finite input that a bypassed model passes on. Those samples
// become silence; every other sample is as computed.
TEST (DspModel, NoNonFiniteSampleLeavesTheModel)
{
    // Half the largest float: boosted by 15 dB on every band and on the level, it overflows.
    const float loud = std::numeric_limits<float>::max() / 2.0f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    for (bool stereo : { false, true })
    {
        SCOPED_TRACE (stereo ? "stereo" : "mono");

        // Every band and the level at +15 dB: the loud samples overflow a float.
        BossGE7 boosted, quiet;
        prepareModel (boosted, 48000.0f, 256, 1.0f, std::vector<float> (8, 1.0f));
        prepareModel (quiet, 48000.0f, 256, 1.0f, std::vector<float> (8, 1.0f));
        auto left = noise (256, 19), right = noise (256, 20);
        auto expectedLeft = left, expectedRight = right;
        for (size_t i = 64; i < 72; ++i)
            left[i] = right[i] = (i % 2 == 0 ? loud : -loud);
        processBlock (boosted, stereo, left, right);
        // The quiet model has the same settings but gets normal input throughout. Up to sample 64
        // the two inputs are equal, so their outputs must be equal there too.
        processBlock (quiet, stereo, expectedLeft, expectedRight);

        EXPECT_TRUE (allFinite (left) && allFinite (right));
        for (size_t i = 0; i < 64; ++i)
            ASSERT_EQ (left[i], expectedLeft[i]) << i; // untouched before the loud stretch
        EXPECT_EQ (left[64], 0.0f);                    // 15 dB above the largest float

        // Bypassed, a model passes its input on: all but the non-finite samples.
        BossGE7B bypassed;
        // Prepared with onValue 0, the model is off (state 0) and passes its input on, except that
        // the NaN and the infinities become 0.
        prepareModel (bypassed, 48000.0f, 256, 0.0f, colouring);
        const auto dry = noise (256, 21);
        auto l = dry, r = dry;
        l[10] = nan;
        l[11] = inf;
        r[12] = -inf;
        processBlock (bypassed, stereo, l, r);

        for (size_t i = 0; i < dry.size(); ++i)
        {
            ASSERT_EQ (l[i], i == 10 || i == 11 ? 0.0f : dry[i]) << i;
            if (stereo)
            {
                ASSERT_EQ (r[i], i == 12 ? 0.0f : dry[i]) << i;
            }
        }
    }
}
