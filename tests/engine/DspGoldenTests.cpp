// The engine's models against the plain reference they were optimised from: a long script of
// band and level ramps, the models' own fades, resets, re-preparation and odd block sizes must
// give the same output bits from both.
#include "DspTestSupport.h"
#include "engine/dsp/BiquadHighShelfEQ.h"
#include "engine/dsp/BossGE7.h"
#include "engine/dsp/BossGE7B.h"
#include "engine/dsp/BossGEB7.h"
#include "engine/reference/ReferenceSevenBandEqModel.h"

#include <gtest/gtest.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace
{
enum class Voicing
{
    guitar,
    bass,
    wide
};
enum class Channels
{
    stereo,
    mono,
    alternating
};
enum class Denormals
{
    kept,
    flushed
};

struct GoldenCase
{
    Voicing voicing;
    float sampleRate;
    Channels channels;
    Denormals denormals;
    int seed;
};

std::unique_ptr<reference::SevenBandEqModel> makeReferenceModel (Voicing v)
{
    if (v == Voicing::guitar)
        return std::make_unique<reference::SevenBandEqModel> (reference::guitarFrequencies);
    if (v == Voicing::bass)
        return std::make_unique<reference::SevenBandEqModel> (reference::bassFrequencies);
    return std::make_unique<reference::SevenBandEqModel> (reference::wideFrequencies);
}

// Runs every call on both models, so that the script below reads as one.
struct ModelPair
{
    FxBase& engine;
    reference::SevenBandEqModel& golden;

    void prepare (float sampleRate, int blockSize, bool reallocate)
    {
        engine.setSampleRate (sampleRate);
        golden.setSampleRate (sampleRate);
        engine.setBlockSize (blockSize, reallocate);
        golden.setBlockSize (blockSize, reallocate);
    }

    void setParameter (int index, float value)
    {
        engine.setParameter (index, value);
        golden.setParameter (index, value);
    }

    void updateParameter (int index)
    {
        engine.updateParameter (index);
        golden.updateParameter (index);
    }

    void change (int index, float value)
    {
        setParameter (index, value);
        updateParameter (index);
    }

    void reset()
    {
        engine.reset();
        golden.reset();
    }
    void updateAll()
    {
        engine.updateAll();
        golden.updateAll();
    }
    void flush()
    {
        engine.flush();
        golden.flush();
    }
};

// Noise whose loudness wanders, with silent stretches so that the filters ring down into
// denormal territory, and now and then a non-finite sample that must clear the filters and
// come out as silence.
std::vector<float> makeSignal (juce::Random& random, size_t length)
{
    std::vector<float> x (length);
    float loudness = 0.5f;

    for (size_t i = 0; i < length; ++i)
    {
        if (i % 4096 == 0)
            loudness = random.nextInt (4) == 0 ? 0.0f : random.nextFloat() * 2.0f;

        x[i] = loudness * (random.nextFloat() - 0.5f);
    }

    const float infinity = std::numeric_limits<float>::infinity();
    for (int n = 0; n < 3; ++n)
        x[(size_t) random.nextInt ((int) length)] = n == 0 ? infinity : (n == 1 ? -infinity : std::numeric_limits<float>::quiet_NaN());

    return x;
}

// Identical bits, or both NaN: which NaN an inf - inf leaves is not part of the arithmetic.
bool sameSample (float a, float b)
{
    return std::memcmp (&a, &b, sizeof (float)) == 0 || (std::isnan (a) && std::isnan (b));
}

void expectSameOutput (const std::vector<float>& engine, const std::vector<float>& golden, const char* channel)
{
    for (size_t i = 0; i < engine.size(); ++i)
        if (! sameSample (engine[i], golden[i]))
            FAIL() << channel << " sample " << i << ": engine " << engine[i] << ", reference " << golden[i];
}

// One random event at a block boundary, drawn so that ramps overlap, restart and run out,
// fades reverse and complete, and the processor's preparation and model switch recur.
void applyRandomEvent (ModelPair& models, juce::Random& random, float& sampleRate)
{
    const int event = random.nextInt (30);

    if (event < 5)
    {
        for (int n = random.nextInt (7) + 1; n > 0; --n)
            models.change (random.nextInt (7) + 1, random.nextFloat());
    }
    else if (event < 7)
    {
        models.change (8, random.nextFloat());
    }
    else if (event == 7)
    {
        models.setParameter (ModelParameterIndex::level, random.nextFloat()); // moves the end of a running level ramp only
    }
    else if (event < 10)
    {
        models.change (0, random.nextBool() ? 0.0f : 1.0f);
    }
    else if (event == 10)
    {
        models.reset();
        models.updateAll();
    }
    else if (event == 11)
    {
        models.updateAll(); // without a reset: every band ramps from where it stands
    }
    else if (event == 12)
    {
        models.flush();
    }
    else if (event == 13)
    {
        const float rates[] = { 32000.0f, 44100.0f, 48000.0f, 96000.0f, 192000.0f };
        sampleRate = rates[random.nextInt (5)];
        models.prepare (sampleRate, random.nextInt (900) + 1, random.nextBool());
        models.reset();
        models.setParameter (ModelParameterIndex::onBypass, 1.0f);
        for (int k = ModelParameterIndex::freqLevel1; k <= ModelParameterIndex::level; ++k)
            models.setParameter (k, random.nextFloat());
        models.updateAll();
    }
    // Otherwise nothing happens, so that ramps also run to their ends.
}

std::string describe (const GoldenCase& c)
{
    const char* voicings[] = { "guitar", "bass", "wide" };
    const char* channels[] = { "stereo", "mono", "alternating" };
    return std::string (voicings[(int) c.voicing]) + "_" + std::to_string ((int) c.sampleRate) + "_"
           + channels[(int) c.channels] + (c.denormals == Denormals::flushed ? "_denormalsFlushed" : "");
}

void PrintTo (const GoldenCase& c, std::ostream* os) { *os << describe (c); }

class DspGolden : public ::testing::TestWithParam<GoldenCase>
{};
} // namespace

TEST_P (DspGolden, EngineModelsMatchTheReferenceBitForBit)
{
    const GoldenCase c = GetParam();
    std::unique_ptr<juce::ScopedNoDenormals> flushDenormals;
    if (c.denormals == Denormals::flushed)
        flushDenormals = std::make_unique<juce::ScopedNoDenormals>();

    auto engineModel = makeModel ((int) c.voicing);
    auto goldenModel = makeReferenceModel (c.voicing);
    ModelPair models { *engineModel, *goldenModel };
    juce::Random random (c.seed);

    float sampleRate = c.sampleRate;
    models.prepare (sampleRate, 512, true);
    models.reset();
    models.setParameter (ModelParameterIndex::onBypass, 1.0f);
    for (int k = ModelParameterIndex::freqLevel1; k <= ModelParameterIndex::level; ++k)
        models.setParameter (k, 0.5f);
    models.updateAll();

    constexpr size_t length = 120000;
    const auto input = makeSignal (random, length);
    std::vector<float> engineLeft (input), engineRight (input.rbegin(), input.rend());
    std::vector<float> goldenLeft (engineLeft), goldenRight (engineRight);

    // Odd lengths, single samples and blocks longer than the prepared size among them.
    const int blockSizes[] = { 1, 7, 64, 333, 2, 1021, 4099, 127, 512, 3 };
    size_t start = 0;

    for (int block = 0; start < length; ++block)
    {
        applyRandomEvent (models, random, sampleRate);

        const int n = (int) std::min ((size_t) blockSizes[block % 10], length - start);
        const bool stereo = c.channels == Channels::stereo || (c.channels == Channels::alternating && block % 3 != 0);

        if (stereo)
        {
            engineModel->processStereo (engineLeft.data() + start, engineRight.data() + start, n);
            goldenModel->processStereo (goldenLeft.data() + start, goldenRight.data() + start, n);
        }
        else
        {
            engineModel->processMono (engineLeft.data() + start, n);
            goldenModel->processMono (goldenLeft.data() + start, n);
        }

        start += (size_t) n;
    }

    expectSameOutput (engineLeft, goldenLeft, "left");
    expectSameOutput (engineRight, goldenRight, "right");
}

INSTANTIATE_TEST_SUITE_P (Scripts, DspGolden, ::testing::Values (GoldenCase { Voicing::guitar, 48000.0f, Channels::stereo, Denormals::kept, 1 }, GoldenCase { Voicing::bass, 44100.0f, Channels::mono, Denormals::kept, 2 }, GoldenCase { Voicing::wide, 96000.0f, Channels::alternating, Denormals::kept, 3 }, GoldenCase { Voicing::guitar, 192000.0f, Channels::alternating, Denormals::flushed, 4 }, GoldenCase { Voicing::bass, 32000.0f, Channels::stereo, Denormals::flushed, 5 }, GoldenCase { Voicing::wide, 48000.0f, Channels::mono, Denormals::flushed, 6 }, GoldenCase { Voicing::guitar, 44100.0f, Channels::stereo, Denormals::kept, 7 }, GoldenCase { Voicing::wide, 44100.0f, Channels::stereo, Denormals::flushed, 8 },
                                                                 // Rates at which some bands pass the signal unchanged, until the script re-prepares.
                                                                 GoldenCase { Voicing::bass, 8000.0f, Channels::stereo, Denormals::kept, 9 }, GoldenCase { Voicing::wide, 11025.0f, Channels::alternating, Denormals::flushed, 10 }),
                          [] (const auto& testInfo) { return describe (testInfo.param); });

// A band on its own, as process() runs it: stereo and mono calls mixed, ramps restarted.
TEST (DspGoldenBands, StandaloneBandsMatchTheReferenceBitForBit)
{
    BiquadPeakEQ enginePeak;
    BiquadHighShelfEQ engineShelf;
    reference::BiquadPeakEQ goldenPeak;
    reference::BiquadHighShelfEQ goldenShelf;
    std::pair<BiquadPeakEQ*, reference::BiquadPeakEQ*> bands[] = { { &enginePeak, &goldenPeak }, { &engineShelf, &goldenShelf } };

    for (auto [engine, golden] : bands)
    {
        SCOPED_TRACE (engine->getName());
        juce::Random random (42);

        engine->setSampleRate (48000.0f);
        golden->setSampleRate (48000.0f);
        engine->setFrequency (1000.0f);
        golden->setFrequency (1000.0f);
        engine->setQ (0.707f);
        golden->setQ (0.707f);

        for (int i = 0; i < 20000; ++i)
        {
            if (i % 1500 == 0)
            {
                const float gain = random.nextFloat();
                engine->setGain (gain);
                golden->setGain (gain);
                engine->update();
                golden->update();
            }

            double engineLeft = random.nextDouble() - 0.5, engineRight = random.nextDouble() - 0.5;
            double goldenLeft = engineLeft, goldenRight = engineRight;

            if (i % 5 == 0)
            {
                engine->process (engineLeft);
                golden->process (goldenLeft);
            }
            else
            {
                engine->process (engineLeft, engineRight);
                golden->process (goldenLeft, goldenRight);
            }

            ASSERT_EQ (std::memcmp (&engineLeft, &goldenLeft, sizeof (double)), 0) << "sample " << i;
            ASSERT_EQ (std::memcmp (&engineRight, &goldenRight, sizeof (double)), 0) << "sample " << i;
        }
    }
}
