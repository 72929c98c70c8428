// The models at the low sample rates a host may choose, where some bands' centres reach or pass
// half the rate (and at 44.1 kHz, where none does and nothing may change).
#include "DspTestSupport.h"
#include "engine/dsp/BossGE7.h"
#include "engine/dsp/BossGE7B.h"
#include "engine/dsp/BossGEB7.h"
#include "engine/reference/ReferenceSevenBandEqModel.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
std::unique_ptr<reference::SevenBandEqModel> makeReferenceModel (int voicing)
{
    if (voicing == 0)
        return std::make_unique<reference::SevenBandEqModel> (reference::guitarFrequencies);
    if (voicing == 1)
        return std::make_unique<reference::SevenBandEqModel> (reference::bassFrequencies);
    return std::make_unique<reference::SevenBandEqModel> (reference::wideFrequencies);
}

// The processor's synchronisation: all seven bands at one value, the level at 0 dB.
template <typename Model>
void prepareModel (Model& model, float sampleRate, float bandValue)
{
    model.setSampleRate (sampleRate);
    model.setBlockSize (512, true);
    model.reset();
    model.setParameter (ModelParameterIndex::onBypass, 1.0f);
    for (int k = ModelParameterIndex::freqLevel1; k <= ModelParameterIndex::freqLevel7; ++k)
        model.setParameter (k, bandValue);
    model.setParameter (ModelParameterIndex::level, 0.5f);
    model.updateAll();
}

enum class Setting
{
    allBoosted,
    allCut,
    topBandNudged
};

const char* describe (Setting s)
{
    return s == Setting::allBoosted ? "all +15 dB" : (s == Setting::allCut ? "all -15 dB" : "band 7 nudged");
}

// Stereo noise of peak 0.5, then silence.
std::vector<float> noiseThenSilence (juce::Random& random, size_t noiseLength, size_t totalLength)
{
    std::vector<float> x (totalLength, 0.0f);
    for (size_t i = 0; i < noiseLength; ++i)
        x[i] = random.nextFloat() - 0.5f;
    return x;
}

template <typename Model>
void processInBlocks (Model& model, std::vector<float>& left, std::vector<float>& right)
{
    for (size_t start = 0; start < left.size(); start += 512)
    {
        const int n = (int) std::min<size_t> (512, left.size() - start);
        model.processStereo (left.data() + start, right.data() + start, n);
    }
}

float peakOf (const std::vector<float>& x, size_t from)
{
    float peak = 0.0f;
    for (size_t i = from; i < x.size(); ++i)
        peak = std::max (peak, std::abs (x[i])); // a NaN leaves the peak as it is: checked apart
    return peak;
}

bool allFinite (const std::vector<float>& x)
{
    return std::all_of (x.begin(), x.end(), [] (float s) { return std::isfinite (s); });
}
} // namespace

// Noise for two seconds, then silence: the output stays finite and within what the loudest
// stable setting could give, and dies away once the silence has lasted a second. At 44.1 kHz,
// where every band lies below half the rate, the output is the plain reference's, bit for bit.
TEST (DspLowSampleRates, EveryVoicingStaysFiniteBoundedAndFallsSilent)
{
    const float sampleRates[] = { 8000.0f, 11025.0f, 12000.0f, 16000.0f, 44100.0f };
    const Setting settings[] = { Setting::allBoosted, Setting::allCut, Setting::topBandNudged };

    // Seven bands at +15 dB each, on noise of peak 0.5: a ceiling that no stable setting comes
    // near and an unstable band soon passes.
    const float ceiling = 0.5f * std::pow (10.0f, 15.0f * 7.0f / 20.0f);

    for (float sampleRate : sampleRates)
        for (int voicing = 0; voicing < 3; ++voicing)
            for (Setting setting : settings)
            {
                SCOPED_TRACE (testing::Message() << sampleRate << " Hz, voicing " << voicing << ", " << describe (setting));

                auto model = makeModel (voicing);
                auto golden = makeReferenceModel (voicing);
                const float bandValue = setting == Setting::allBoosted ? 1.0f : (setting == Setting::allCut ? 0.0f : 0.5f);
                prepareModel (*model, sampleRate, bandValue);
                prepareModel (*golden, sampleRate, bandValue);

                if (setting == Setting::topBandNudged)
                {
                    // A live change: the band ramps towards its new design.
                    model->setParameter (ModelParameterIndex::freqLevel7, 0.51f);
                    model->updateParameter (ModelParameterIndex::freqLevel7);
                    golden->setParameter (ModelParameterIndex::freqLevel7, 0.51f);
                    golden->updateParameter (ModelParameterIndex::freqLevel7);
                }

                const auto secondsToSamples = [sampleRate] (double seconds) { return (size_t) (seconds * sampleRate); };
                const size_t noiseLength = secondsToSamples (2.0);
                const size_t totalLength = noiseLength + secondsToSamples (1.5);
                juce::Random random (voicing * 7 + (int) setting);
                auto left = noiseThenSilence (random, noiseLength, totalLength);
                auto right = noiseThenSilence (random, noiseLength, totalLength);
                auto goldenLeft = left, goldenRight = right;

                processInBlocks (*model, left, right);

                EXPECT_TRUE (allFinite (left) && allFinite (right));
                EXPECT_LE (std::max (peakOf (left, 0), peakOf (right, 0)), ceiling);
                const size_t silentFrom = noiseLength + secondsToSamples (1.0);
                EXPECT_LE (std::max (peakOf (left, silentFrom), peakOf (right, silentFrom)), 1.0e-9f);
                for (int band = 0; band < 7; ++band)
                    EXPECT_TRUE (model->getBand (band).isStateFinite()) << "band " << band + 1;

                if (sampleRate == 44100.0f)
                {
                    processInBlocks (*golden, goldenLeft, goldenRight);
                    EXPECT_EQ (std::memcmp (left.data(), goldenLeft.data(), left.size() * sizeof (float)), 0);
                    EXPECT_EQ (std::memcmp (right.data(), goldenRight.data(), right.size() * sizeof (float)), 0);
                }
            }
}

// A band whose centre is at or above half the rate passes the signal unchanged, whatever its
// gain: set before the first block or moved while the signal runs, it starts no audible ramp.
TEST (DspLowSampleRates, BandAtOrAboveHalfTheRatePassesTheSignalWhateverItsGain)
{
    struct Case
    {
        int voicing;
        float sampleRate;
        int band;
    };
    const Case cases[] = {
        { 0, 8000.0f, 6 },  // Guitar's 6.4 kHz shelf, above half the rate
        { 1, 8000.0f, 6 },  // Bass's 4 kHz shelf, exactly at half the rate
        { 2, 8000.0f, 5 },  // Wide's 4.5 kHz peak
        { 2, 16000.0f, 6 }, // Wide's 10 kHz shelf, above half the rate and below the rate
    };
    const BiquadCoefficients identity { 1.0, 0.0, 0.0, 0.0, 0.0 };
    const auto isIdentity = [&identity] (const BiquadCoefficients& c) {
        return std::memcmp (&c, &identity, sizeof (c)) == 0;
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "voicing " << c.voicing << " at " << c.sampleRate << " Hz, band " << ModelParameterIndex::freqLevel1 + c.band);
        auto model = makeModel (c.voicing);
        prepareModel (*model, c.sampleRate, 0.5f);
        model->setParameter (ModelParameterIndex::freqLevel1 + c.band, 1.0f);
        model->updateAll(); // without a reset: the band would ramp towards a +15 dB design
        EXPECT_TRUE (isIdentity (model->getBand (c.band).getTargetCoefficients()));

        juce::Random random (c.band);
        std::vector<float> left (8192), right (8192);
        for (size_t i = 0; i < left.size(); ++i)
        {
            left[i] = random.nextFloat() - 0.5f;
            right[i] = random.nextFloat() - 0.5f;
        }
        auto outLeft = left, outRight = right;

        const float moves[] = { 0.0f, 0.73f, 1.0f, 0.2f };
        for (size_t start = 0, block = 0; start < left.size(); start += 512, ++block)
        {
            if (block % 4 == 1)
            {
                model->setParameter (ModelParameterIndex::freqLevel1 + c.band, moves[(block / 4) % 4]);
                model->updateParameter (ModelParameterIndex::freqLevel1 + c.band);
            }
            model->processStereo (outLeft.data() + start, outRight.data() + start, 512);
        }

        EXPECT_TRUE (isIdentity (model->getBand (c.band).getCurrentCoefficients()));
        // The other bands are flat: the whole model returns its input within the rounding of
        // their double-precision arithmetic.
        for (size_t i = 0; i < left.size(); ++i)
        {
            ASSERT_NEAR (outLeft[i], left[i], 1.0e-6f) << i;
            ASSERT_NEAR (outRight[i], right[i], 1.0e-6f) << i;
        }
    }
}

// Just below half the rate (within about 0.01 %) the single-precision design of some gains rounds
// to a pole on or outside the unit circle; the band then passes the signal unchanged too. No band
// ever takes a design with a pole that is not strictly inside: both poles inside is |a2| < 1 and
// |a1| < 1 + a2.
TEST (DspLowSampleRates, NoBandTakesADesignWithAPoleOutsideTheUnitCircle)
{
    const float values[] = { 0.0f, 0.25f, 0.49f, 0.5f, 0.51f, 0.75f, 1.0f };
    const std::array<float, 7>* voicingFrequencies[] = { &reference::guitarFrequencies, &reference::bassFrequencies,
                                                         &reference::wideFrequencies };

    for (int voicing = 0; voicing < 3; ++voicing)
    {
        auto model = makeModel (voicing);
        prepareModel (*model, 44100.0f, 0.5f);

        for (int band = 0; band < 7; ++band)
        {
            const float twiceTheCentre = 2.0f * (*voicingFrequencies[voicing])[(size_t) band];

            for (int step = 0; step <= 30; ++step)
                for (float value : values)
                {
                    const float sampleRate = twiceTheCentre * (1.0f + (float) step * 1.0e-5f);
                    SCOPED_TRACE (testing::Message() << "voicing " << voicing << ", band " << band + 1 << " at "
                                                     << sampleRate << " Hz, value " << value);
                    prepareModel (*model, sampleRate, value);

                    const auto& c = model->getBand (band).getTargetCoefficients();
                    EXPECT_LT (std::abs (c.a2), 1.0);
                    EXPECT_LT (std::abs (c.a1), 1.0 + c.a2);
                }
        }
    }
}
