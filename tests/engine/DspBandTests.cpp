/*
 * Checks the three seven-band equalizer models against double-precision reference designs and
 * against measured sine gains. It then checks how their level, coefficient and bypass ramps behave
 * over time. prepareModel brings a model to a known state, and each test then reads coefficients
 * directly or runs blocks through processMono or processStereo. A band value maps linearly from
 * 0..1 to -15..+15 dB. Bands 0 to 5 are peaking filters with Q 1.414, and band 6 is a high shelf
 * with Q 0.707, at the frequencies of the model's row in bandFrequencies.
 */
#include "DspTestSupport.h"
#include "engine/dsp/BossGE7.h"
#include "engine/dsp/BossGE7B.h"
#include "engine/dsp/BossGEB7.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <vector>

namespace
{
constexpr double pi = 3.14159265358979323846;

// Brings a model in line the way the processor does before its first block.
void prepareModel (SevenBandEqModel& model, float sampleRate, int blockSize,
                   const std::vector<float>& bandAndLevelValues = std::vector<float> (8, 0.5f))
{
    // The steps run in order: sample rate, block size, reset, parameters, then updateAll. Because
    // reset comes before updateAll, the coefficients land on their targets at once instead of
    // ramping to them, as UpdateAllRampsUnlessResetFirst shows.
    model.setSampleRate (sampleRate);
    model.setBlockSize (blockSize, true);
    model.reset();
    model.setParameter (ModelParameterIndex::onBypass, 1.0f);
    // k runs from freqLevel1 to level, so the eight values are the seven bands followed by the
    // level, and index 7 is the level.
    for (int k = ModelParameterIndex::freqLevel1; k <= ModelParameterIndex::level; ++k)
        model.setParameter (k, bandAndLevelValues[(size_t) (k - ModelParameterIndex::freqLevel1)]);
    model.updateAll();
}

// Each row belongs to one value of which, as passed to makeModel. The seventh column is the corner
// of the high shelf, and the others are peak centres.
const float bandFrequencies[3][7] = {
    { 100.0f, 200.0f, 400.0f, 800.0f, 1600.0f, 3200.0f, 6400.0f },
    { 62.5f, 125.0f, 250.0f, 500.0f, 1000.0f, 2000.0f, 4000.0f },
    { 50.0f, 120.0f, 400.0f, 500.0f, 800.0f, 4500.0f, 10000.0f },
};

// The designs the bands are meant to have (the cookbook's peaking band and high shelf), in
// double precision and normalised by a0; written out here so that the model's own
// single-precision code is checked against something it does not share.
struct Design
{
    double b0, b1, b2, a1, a2;
};

// A = 10^(dB/40), so the gain at f0 is A squared, which is 10^(dB/20). At 0 dB, A = 1 and the
// numerator equals the denominator, giving b0 = 1, b1 = a1 and b2 = a2. That is the identity
// MiddleValuesLeaveTheSignalUnchanged expects exactly.
Design cookbookPeak (double fs, double f0, double q, double dB)
{
    const double A = std::pow (10.0, dB / 40.0);
    const double w0 = 2.0 * pi * f0 / fs;
    const double alpha = std::sin (w0) / (2.0 * q);
    const double a0 = 1.0 + alpha / A;
    return { (1.0 + alpha * A) / a0, -2.0 * std::cos (w0) / a0, (1.0 - alpha * A) / a0,
             -2.0 * std::cos (w0) / a0, (1.0 - alpha / A) / a0 };
}

// The shelf's gain approaches A squared, the full dB, towards Nyquist and equals A, half the dB,
// at f0. The tests rely on both facts.
Design cookbookHighShelf (double fs, double f0, double q, double dB)
{
    const double A = std::pow (10.0, dB / 40.0);
    const double w0 = 2.0 * pi * f0 / fs;
    const double c = std::cos (w0);
    const double twoSqrtAAlpha = 2.0 * std::sqrt (A) * std::sin (w0) / (2.0 * q);
    const double a0 = (A + 1.0) - (A - 1.0) * c + twoSqrtAAlpha;
    return { A * ((A + 1.0) + (A - 1.0) * c + twoSqrtAAlpha) / a0,
             -2.0 * A * ((A - 1.0) + (A + 1.0) * c) / a0,
             A * ((A + 1.0) + (A - 1.0) * c - twoSqrtAAlpha) / a0,
             2.0 * ((A - 1.0) - (A + 1.0) * c) / a0,
             ((A + 1.0) - (A - 1.0) * c - twoSqrtAAlpha) / a0 };
}

double magnitudeDb (const Design& d, double fs, double f)
{
    // z1 is e^(-jw), which stands for z^-1 on the unit circle, so h is the biquad's response at
    // frequency f.
    const std::complex<double> z1 = std::polar (1.0, -2.0 * pi * f / fs);
    const std::complex<double> z2 = z1 * z1;
    const auto h = (d.b0 + d.b1 * z1 + d.b2 * z2) / (1.0 + d.a1 * z1 + d.a2 * z2);
    return 20.0 * std::log10 (std::abs (h));
}

Design asDesign (const BiquadCoefficients& c) { return { c.b0, c.b1, c.b2, c.a1, c.a2 }; }

Design designOf (int which, int band, double fs, float value)
{
    // The mapping gives value 0 as -15 dB, 0.5 as 0 dB and 1 as +15 dB. For example, 0.7 gives 6
    // dB.
    const double dB = value * 30.0 - 15.0;
    const double f0 = bandFrequencies[which][band];
    return band < 6 ? cookbookPeak (fs, f0, 1.414, dB) : cookbookHighShelf (fs, f0, 0.707, dB);
}

// Band values across the travel: both ends, and values between them, where a gain mapping that
// is right only at the ends and the middle shows.
const float travel[] = { 0.0f, 0.1f, 0.3f, 0.7f, 0.9f, 1.0f };

// Amplitude of the component at frequency f, by projection on sine and cosine over the whole
// periods that end the signal after sample `from` (a part period would bias the projection by
// up to a few hundredths of a decibel, depending on the phase).
double amplitudeAt (const std::vector<float>& x, size_t from, double fs, double f)
{
    // Only whole periods are used. For example, with fs 48000, f 62.5 and 24000 samples after
    // from, the signal holds 31.25 periods. Of these, 31 are kept, which is 23808 samples, so
    // start = size - 23808.
    const double periods = std::floor ((double) (x.size() - from) * f / fs);
    const size_t start = x.size() - (size_t) std::lround (periods * fs / f);

    double s = 0.0, c = 0.0;
    for (size_t n = start; n < x.size(); ++n)
    {
        const double phase = 2.0 * pi * f * (double) n / fs;
        s += x[n] * std::sin (phase);
        c += x[n] * std::cos (phase);
    }
    // For a sine of amplitude a over whole periods, hypot(s, c) is about a*N/2, so the factor 2/N
    // returns a.
    return 2.0 * std::hypot (s, c) / (double) (x.size() - start);
}

std::vector<float> sine (double fs, double f, size_t length)
{
    std::vector<float> x (length);
    for (size_t n = 0; n < length; ++n)
        x[n] = (float) (0.25 * std::sin (2.0 * pi * f * (double) n / fs));
    return x;
}
} // namespace

//==============================================================================
TEST (DspBands, MiddleValuesLeaveTheSignalUnchanged)
{
    for (int which = 0; which < 3; ++which)
    {
        SCOPED_TRACE (which);
        auto model = makeModel (which);
        prepareModel (*model, 48000.0f, 512);

        for (int band = 0; band < 7; ++band)
        {
            const auto& c = model->getBand (band).getCurrentCoefficients();
            // At value 0.5 every band must be exactly the identity, with no rounding allowed.
            EXPECT_EQ (c.b0, 1.0);
            EXPECT_EQ (c.b1, c.a1);
            EXPECT_EQ (c.b2, c.a2);
        }
        EXPECT_EQ (model->getLevelGain(), 1.0f);

        // Seeded noise makes a failure reproduce sample for sample.
        juce::Random random (42);
        std::vector<float> left (4096), right (4096);
        for (size_t i = 0; i < left.size(); ++i)
        {
            left[i] = random.nextFloat() * 2.0f - 1.0f;
            right[i] = random.nextFloat() * 2.0f - 1.0f;
        }
        auto outLeft = left, outRight = right;
        // Blocks of 512 match the block size given to prepareModel.
        for (size_t start = 0; start < left.size(); start += 512)
            model->processStereo (outLeft.data() + start, outRight.data() + start, 512);

        for (size_t i = 0; i < left.size(); ++i)
        {
            ASSERT_NEAR (outLeft[i], left[i], 1.0e-6f) << i;
            ASSERT_NEAR (outRight[i], right[i], 1.0e-6f) << i;
        }
    }
}

// Every coefficient must be within 2e-5 of the reference design, for two sample rates, three
// models, six values and seven bands. The response is then checked at the points where the
// design's gain is known in closed form.
TEST (DspBands, DesignsMatchTheCookbookAcrossTheTravel)
{
    for (float fs : { 44100.0f, 96000.0f })
        for (int which = 0; which < 3; ++which)
            for (float value : travel)
                for (int band = 0; band < 7; ++band)
                {
                    SCOPED_TRACE (testing::Message() << fs << " model " << which << " value " << value << " band " << band);
                    std::vector<float> values (8, 0.5f);
                    values[(size_t) band] = value;
                    auto model = makeModel (which);
                    prepareModel (*model, fs, 512, values);

                    const double dB = value * 30.0 - 15.0;
                    const double f0 = bandFrequencies[which][band];
                    const Design expected = designOf (which, band, fs, value);
                    const Design actual = asDesign (model->getBand (band).getCurrentCoefficients());

                    EXPECT_NEAR (actual.b0, expected.b0, 2.0e-5);
                    EXPECT_NEAR (actual.b1, expected.b1, 2.0e-5);
                    EXPECT_NEAR (actual.b2, expected.b2, 2.0e-5);
                    EXPECT_NEAR (actual.a1, expected.a1, 2.0e-5);
                    EXPECT_NEAR (actual.a2, expected.a2, 2.0e-5);

                    if (band < 6)
                        EXPECT_NEAR (magnitudeDb (actual, fs, f0), dB, 0.01); // full boost or cut at the centre
                    else
                    {
                        EXPECT_NEAR (magnitudeDb (actual, fs, fs / 2.0), dB, 0.01); // full shelf at Nyquist
                        EXPECT_NEAR (magnitudeDb (actual, fs, f0), dB / 2.0, 0.01); // half at the corner
                    }
                }
}

TEST (DspBands, MeasuredSineGainFollowsTheDesign)
{
    struct Case
    {
        int which;
        int band;
        float value;
        double frequency;
    };
    // The shelf is also measured well above its corner, at 16000 and 12000 Hz. For those two cases
    // only agreement with the design is checked.
    std::vector<Case> cases {
        { 0, 2, 1.0f, 400.0 },
        { 0, 5, 0.0f, 3200.0 },
        { 1, 0, 0.0f, 62.5 },
        { 1, 3, 1.0f, 500.0 },
        { 2, 4, 1.0f, 800.0 },
        { 2, 6, 1.0f, 16000.0 },
        { 0, 6, 0.0f, 12000.0 },
    };
    // Every band of every voicing between the ends, at its centre or corner.
    for (int which = 0; which < 3; ++which)
        for (int band = 0; band < 7; ++band)
            for (float value : { 0.1f, 0.3f, 0.7f, 0.9f })
                cases.push_back ({ which, band, value, (double) bandFrequencies[which][band] });

    const double fs = 48000.0;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "model " << c.which << " band " << c.band << " value " << c.value << " at " << c.frequency << " Hz");
        std::vector<float> values (8, 0.5f);
        values[(size_t) c.band] = c.value;
        auto model = makeModel (c.which);
        prepareModel (*model, (float) fs, 1024, values);

        // 48000 samples make one second at 48 kHz. Blocks of 1000 stay within the 1024 given to
        // prepareModel.
        auto x = sine (fs, c.frequency, 48000);
        const auto dry = x;
        for (size_t start = 0; start < x.size(); start += 1000)
            model->processMono (x.data() + start, 1000);

        const double dB = c.value * 30.0 - 15.0;
        const Design design = designOf (c.which, c.band, fs, c.value);
        // Measuring from sample 24000 onward skips the filter's start transient. Dividing by the
        // dry signal, measured the same way, leaves only the filter's gain.
        const double measured = 20.0 * std::log10 (amplitudeAt (x, 24000, fs, c.frequency) / amplitudeAt (dry, 24000, fs, c.frequency));

        EXPECT_NEAR (measured, magnitudeDb (design, fs, c.frequency), 0.02);
        // A peak reaches its full dB at any measured frequency here, because every peak case is
        // measured at its centre. A shelf is compared with half its dB only when it is measured at
        // its corner.
        if (c.band < 6)
        {
            EXPECT_NEAR (measured, dB, 0.02); // the whole gain at the centre
        }
        else if (c.frequency == bandFrequencies[c.which][c.band])
        {
            EXPECT_NEAR (measured, dB / 2.0, 0.02); // half of the shelf at its corner
        }
    }
}

TEST (DspBands, LevelSpansMinusToPlusFifteenDecibels)
{
    struct Case
    {
        float value;
        float gain;
    };
    // Value 0 must give 10^-0.75, about 0.178 (-15 dB), and value 1 must give 10^0.75, about 5.62
    // (+15 dB).
    for (const auto& c : { Case { 0.0f, (float) std::pow (10.0, -0.75) }, Case { 1.0f, (float) std::pow (10.0, 0.75) } })
    {
        BossGE7 model;
        std::vector<float> values (8, 0.5f);
        values[7] = c.value;
        prepareModel (model, 44100.0f, 64, values);
        EXPECT_NEAR (model.getLevelGain(), c.gain, c.gain * 1.0e-6f);

        std::vector<float> x (64, 0.5f);
        model.processMono (x.data(), 64);
        // Because prepareModel resets, the gain is already at its target, so every sample of the
        // block is simply scaled.
        EXPECT_NEAR (x[63], 0.5f * c.gain, 1.0e-5f);
    }
}

//==============================================================================
TEST (DspRamps, LengthsFollowTheSampleRate)
{
    struct Case
    {
        float sampleRate;
        int rampLength;
        int fadeLength;
    };
    // The ramp length doubles at each threshold: 1024 below 34050 Hz, 2048 up to 67999 Hz, 4096 up
    // to 135999 Hz and 8192 above. A NaN rate gives 8192. A fade length of -1 marks rates whose
    // fade is not checked.
    const Case cases[] = {
        { 32000.0f, 1024, 144 },
        { 34049.0f, 1024, -1 },
        { 34050.0f, 2048, -1 },
        { 44100.0f, 2048, 198 },
        { 48000.0f, 2048, 215 },
        { 67999.0f, 2048, -1 },
        { 68000.0f, 4096, -1 },
        { 88200.0f, 4096, -1 },
        { 96000.0f, 4096, 431 },
        { 135999.0f, 4096, -1 },
        { 136000.0f, 8192, -1 },
        { 192000.0f, 8192, 863 },
        { std::nanf (""), 8192, -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sampleRate);
        BossGE7B model;
        prepareModel (model, c.sampleRate, 256);

        EXPECT_EQ (model.getLevelRampLength(), c.rampLength);
        for (int band = 0; band < 7; ++band)
            EXPECT_EQ (model.getBand (band).getCoefficientRampLength(), c.rampLength);

        if (c.fadeLength >= 0)
        {
            // Switching onBypass to 0 and updating it starts the bypass fade, so the fade's length
            // can be read.
            model.setParameter (ModelParameterIndex::onBypass, 0.0f);
            model.updateParameter (ModelParameterIndex::onBypass);
            EXPECT_EQ (model.getBypassFadeLength(), c.fadeLength);
        }
    }
}

TEST (DspRamps, LevelRampLandsExactlyOnItsTarget)
{
    BossGE7 model;
    prepareModel (model, 48000.0f, 2048);
    const int length = model.getLevelRampLength();
    std::vector<float> x ((size_t) length, 0.1f);

    model.setParameter (ModelParameterIndex::level, 1.0f);
    model.updateParameter (ModelParameterIndex::level);
    const float target = model.getLevelTarget();

    model.processMono (x.data(), length / 2);
    // Half the ramp moves the gain half the way, linearly from the old gain of 1 towards the
    // target.
    EXPECT_NEAR (model.getLevelGain(), 1.0f + (target - 1.0f) * 0.5f, 1.0e-4f); // linear from the old gain

    // One sample before the end the gain must still differ from the target. After the last sample
    // it must equal the target exactly, not merely come close.
    model.processMono (x.data(), length / 2 - 1);
    EXPECT_NE (model.getLevelGain(), target);
    model.processMono (x.data(), 1);
    EXPECT_EQ (model.getLevelGain(), target);
}

// setParameter without updateParameter moves the end point but keeps the step. The gain therefore
// keeps rising past midway, then becomes the new -15 dB target at the ramp's last sample.
TEST (DspRamps, LevelTargetChangedWithoutRestartJumpsAtTheRampEnd)
{
    BossGE7 model;
    prepareModel (model, 48000.0f, 2048);
    const int length = model.getLevelRampLength();
    std::vector<float> x ((size_t) length, 0.1f);

    model.setParameter (ModelParameterIndex::level, 1.0f);
    model.updateParameter (ModelParameterIndex::level);
    model.processMono (x.data(), length / 2);
    const float midway = model.getLevelGain();

    model.setParameter (ModelParameterIndex::level, 0.0f); // new end point, same step
    model.processMono (x.data(), length / 2 - 1);
    EXPECT_GT (model.getLevelGain(), midway);
    model.processMono (x.data(), 1);
    EXPECT_EQ (model.getLevelGain(), model.getLevelTarget());
    EXPECT_NEAR (model.getLevelGain(), std::pow (10.0f, -0.75f), 1.0e-6f);
}

// A second change halfway restarts a full-length ramp from the current coefficients. At its end,
// each coefficient must equal the result of adding the same step length times, exactly, and must
// also lie within 1e-12 of the target.
TEST (DspRamps, BandRampCarriesTheSummedStepsWithoutSnapping)
{
    BossGEB7 model;
    prepareModel (model, 44100.0f, 512);
    const auto& band = model.getBand (2);
    const int length = band.getCoefficientRampLength();
    std::vector<float> x (4 * (size_t) length, 0.0f);

    model.setParameter (ModelParameterIndex::freqLevel3, 0.9f);
    model.updateParameter (ModelParameterIndex::freqLevel3);
    const BiquadCoefficients start = band.getCurrentCoefficients();
    const BiquadCoefficients firstTarget = band.getTargetCoefficients();
    EXPECT_NE (start.b0, firstTarget.b0);

    // Halfway, a second change restarts a full ramp from where the first one stands.
    model.processMono (x.data(), length / 2);
    const BiquadCoefficients midway = band.getCurrentCoefficients();
    EXPECT_NEAR (midway.b0, (start.b0 + firstTarget.b0) / 2.0, 1.0e-9);

    model.setParameter (ModelParameterIndex::freqLevel3, 0.1f);
    model.updateParameter (ModelParameterIndex::freqLevel3);
    const BiquadCoefficients target = band.getTargetCoefficients();

    double expected[5] = { midway.b0, midway.b1, midway.b2, midway.a1, midway.a2 };
    const double targets[5] = { target.b0, target.b1, target.b2, target.a1, target.a2 };
    for (int k = 0; k < 5; ++k)
    {
        // The expected value is built by repeated addition of (target - current) * (1/length), in
        // this order. Exact equality holds only if the model accumulates its steps the same way.
        const double step = (targets[k] - expected[k]) * (1.0 / (double) length);
        for (int i = 0; i < length; ++i)
            expected[k] += step;
    }

    model.processMono (x.data(), length - 1);
    EXPECT_GT (std::abs (band.getCurrentCoefficients().b0 - target.b0), 1.0e-8);
    // Running 10 samples past the ramp's end must leave every coefficient where the ramp stopped.
    model.processMono (x.data(), length + 10); // past the end: nothing moves any more

    const BiquadCoefficients end = band.getCurrentCoefficients();
    const double actual[5] = { end.b0, end.b1, end.b2, end.a1, end.a2 };
    for (int k = 0; k < 5; ++k)
    {
        EXPECT_EQ (actual[k], expected[k]) << k;
        EXPECT_NEAR (actual[k], targets[k], 1.0e-12) << k;
    }
}

TEST (DspRamps, UpdateAllRampsUnlessResetFirst)
{
    BossGE7 model;
    prepareModel (model, 48000.0f, 512);
    const auto identity = model.getBand (3).getCurrentCoefficients();

    // Without a reset, updateAll sets a new target but leaves the current coefficients where they
    // are. After reset, updateAll puts the current coefficients straight on the target.
    model.setParameter (ModelParameterIndex::freqLevel4, 1.0f);
    model.updateAll();
    EXPECT_EQ (model.getBand (3).getCurrentCoefficients().b0, identity.b0);
    EXPECT_NE (model.getBand (3).getTargetCoefficients().b0, identity.b0);

    model.reset();
    model.updateAll();
    EXPECT_EQ (model.getBand (3).getCurrentCoefficients().b0, model.getBand (3).getTargetCoefficients().b0);
}
