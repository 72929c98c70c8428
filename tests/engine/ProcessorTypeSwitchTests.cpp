#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ProcessorTestSupport;

// Band and level changes that arrive around a type switch, all between two blocks: each must
// reach the models in its place relative to the switch, as a timer that switched at once would
// have applied it. The reference gets the same changes one by one, a block boundary (an empty
// block) after each, so that its audio thread takes them strictly in order.
namespace
{
using Signal = std::vector<float>;

enum class Step
{
    change,
    typeSwitch
};

struct Event
{
    Step step;
    int index; // parameter index
    float value;
};

void apply (PondrelTX5148AudioProcessor& p, const Event& e)
{
    setValue (p, e.index, e.value);
    if (e.step == Step::typeSwitch)
    {
        ASSERT_TRUE (waitForSwitchRequest (p));
    }
}

void processEmptyBlock (PondrelTX5148AudioProcessor& p)
{
    juce::AudioBuffer<float> empty (2, 0);
    processUnderLock (p, empty);
}

// A model given these band and level values (by parameter index) and brought straight to them:
// the coefficients and level that a band or level change aims at.
template <typename Model>
std::unique_ptr<Model> modelAt (double rate, std::initializer_list<std::pair<int, float>> values)
{
    auto model = std::make_unique<Model>();
    model->setSampleRate ((float) rate);
    model->setBlockSize (testBlockSize, true);
    model->reset();
    model->setParameter (ModelParameterIndex::onBypass, 1.0f);
    for (int k = ModelParameterIndex::freqLevel1; k <= ModelParameterIndex::level; ++k)
        model->setParameter (k, 0.5f);
    for (const auto& [index, v] : values)
        model->setParameter (toModelParameterIndex (index), v);
    model->updateAll();
    return model;
}

bool sameCoefficients (const BiquadCoefficients& a, const BiquadCoefficients& b)
{
    return a.b0 == b.b0 && a.b1 == b.b1 && a.b2 == b.b2 && a.a1 == b.a1 && a.a2 == b.a2;
}

void expectSameModelState (const SevenBandEqModel& a, const SevenBandEqModel& b, const char* name)
{
    SCOPED_TRACE (name);
    for (int band = 0; band < SevenBandEqModel::numBands; ++band)
    {
        const auto& x = a.getBand (band).getRunState();
        const auto& y = b.getBand (band).getRunState();
        EXPECT_TRUE (sameCoefficients (x.current, y.current)) << band;
        EXPECT_TRUE (sameCoefficients (a.getBand (band).getTargetCoefficients(), b.getBand (band).getTargetCoefficients())) << band;
        EXPECT_EQ (x.counter, y.counter) << band;
    }
    EXPECT_EQ (a.getLevelGain(), b.getLevelGain());
    EXPECT_EQ (a.getLevelTarget(), b.getLevelTarget());
}

struct Run
{
    Signal left, right;
};

// Prepares a processor, lets it settle, applies the events (with or without a block boundary
// after each) and then runs the audio; check runs right after the events have been taken.
Run runEvents (PondrelTX5148AudioProcessor& p, double rate, const std::vector<Event>& events, bool boundaryAfterEach,
               int numSamples, const std::function<void()>& check = {})
{
    setAudibleValues (p);
    p.prepareToPlay (rate, testBlockSize);
    runProcessor (p, { noise (testBlockSize, 21), noise (testBlockSize, 22) });

    for (const auto& e : events)
    {
        apply (p, e);
        if (boundaryAfterEach)
            processEmptyBlock (p);
    }

    processEmptyBlock (p);
    if (check)
        check();

    const auto out = runProcessor (p, { noise (numSamples, 23), noise (numSamples, 24) });
    return { out[0], out[1] };
}
} // namespace

TEST (ProcessorTypeSwitch, ChangesBeforeAndAfterTheTimerReachTheModelsInTheirPlace)
{
    // freqLevel3 (band 2) moves before and again after the timer; freqLevel6 (band 5) only
    // after it; the level before and after.
    using namespace ParameterIndex;
    const std::vector<Event> events = {
        { Step::change, freqLevel3, 0.8f },
        { Step::change, level, 0.3f },
        { Step::typeSwitch, equalizerType, 0.5f }, // to Bass
        { Step::change, freqLevel3, 0.2f },
        { Step::change, freqLevel6, 0.9f },
        { Step::change, level, 0.75f },
    };

    for (const double rate : { 44100.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        const int rampLength = rate < 68000.0 ? 2048 : 4096;
        const int total = rampLength + 3 * testBlockSize;

        PondrelTX5148AudioProcessor p;
        const auto heard = runEvents (p, rate, events, false, total, [&] {
            // The old model took the changes made before the timer: band 2 aims at 0.8, band 5
            // was never recalculated.
            const auto before = modelAt<BossGE7> (rate, { { freqLevel2, 0.9f }, { freqLevel3, 0.8f }, { freqLevel4, 0.2f }, { freqLevel7, 0.8f }, { level, 0.3f } });
            const auto untouched = modelAt<BossGE7> (rate, { { freqLevel2, 0.9f }, { freqLevel4, 0.2f }, { freqLevel7, 0.8f }, { level, 0.6f } });
            EXPECT_TRUE (sameCoefficients (p.guitarModel.getBand (2).getTargetCoefficients(), before->getBand (2).getTargetCoefficients()));
            EXPECT_TRUE (sameCoefficients (p.guitarModel.getBand (5).getTargetCoefficients(), untouched->getBand (5).getTargetCoefficients()));

            // The new model started from the values at the switch and ramps to those set after
            // it over the ramp length: band 2 from 0.8 to 0.2, band 5 from 0.5 to 0.9, the
            // level from 0.3 to 0.75.
            const auto atSwitch = modelAt<BossGE7B> (rate, { { freqLevel2, 0.9f }, { freqLevel3, 0.8f }, { freqLevel4, 0.2f }, { freqLevel7, 0.8f }, { level, 0.3f } });
            const auto after = modelAt<BossGE7B> (rate, { { freqLevel2, 0.9f }, { freqLevel3, 0.2f }, { freqLevel4, 0.2f }, { freqLevel6, 0.9f }, { freqLevel7, 0.8f }, { level, 0.75f } });
            for (const int band : { 2, 5 })
            {
                const auto& bass = p.bassModel.getBand (band);
                EXPECT_TRUE (sameCoefficients (bass.getCurrentCoefficients(), atSwitch->getBand (band).getCurrentCoefficients())) << band;
                EXPECT_TRUE (sameCoefficients (bass.getTargetCoefficients(), after->getBand (band).getTargetCoefficients())) << band;
                EXPECT_EQ (bass.getRunState().counter, 0) << band;
                EXPECT_EQ (bass.getCoefficientRampLength(), rampLength) << band;
            }
            EXPECT_EQ (p.bassModel.getLevelGain(), atSwitch->getLevelGain());
            EXPECT_EQ (p.bassModel.getLevelTarget(), after->getLevelGain());
            EXPECT_EQ (p.targetModel.load(), 1);
            EXPECT_TRUE (p.crossfadeActive);
        });

        // The ramps end after the ramp length, on the values set after the timer.
        EXPECT_TRUE (sameCoefficients (p.bassModel.getBand (2).getCurrentCoefficients(), p.bassModel.getBand (2).getTargetCoefficients()));
        EXPECT_EQ (p.bassModel.getLevelGain(), p.bassModel.getLevelTarget());

        PondrelTX5148AudioProcessor reference;
        const auto oneByOne = runEvents (reference, rate, events, true, total);

        EXPECT_EQ (heard.left, oneByOne.left);
        EXPECT_EQ (heard.right, oneByOne.right);
        expectSameModelState (p.guitarModel, reference.guitarModel, "guitar");
        expectSameModelState (p.bassModel, reference.bassModel, "bass");
    }
}

TEST (ProcessorTypeSwitch, SecondSwitchBeforeAnyBlockKeepsTheOrderOfTheChanges)
{
    // The timer fires twice before a block comes: the heard models (the one fading out and the
    // last one chosen) end as if each step had been taken at once.
    using namespace ParameterIndex;
    const std::vector<Event> events = {
        { Step::change, freqLevel2, 0.1f },
        { Step::typeSwitch, equalizerType, 0.5f }, // to Bass
        { Step::change, freqLevel2, 0.7f },
        { Step::change, freqLevel7, 0.3f },
        { Step::typeSwitch, equalizerType, 1.0f }, // to Wide
        { Step::change, freqLevel7, 0.95f },
    };
    const int total = 2048 + 2 * testBlockSize;

    PondrelTX5148AudioProcessor p;
    const auto heard = runEvents (p, 44100.0, events, false, total);
    PondrelTX5148AudioProcessor reference;
    const auto oneByOne = runEvents (reference, 44100.0, events, true, total);

    EXPECT_EQ (p.currentModel.load(), 2);
    EXPECT_EQ (heard.left, oneByOne.left);
    EXPECT_EQ (heard.right, oneByOne.right);
    expectSameModelState (p.guitarModel, reference.guitarModel, "guitar");
    expectSameModelState (p.wideModel, reference.wideModel, "wide");
}
