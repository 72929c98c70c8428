/*
 * Tests the processor's construction defaults, its parameters against ParameterTable, the plugin
 * ids for each bus layout, and the path a parameter change takes. A change is stored in the active
 * setting of the current program and passed to every model, but once prepared only the target
 * model gets new coefficients after a block. The equaliser-type timer holds back a burst of type
 * changes until 50 ms after the last one, then posts one switch request that the next block
 * carries out. BandThreeView takes snapshots of band 3 in all three models so that states before
 * and after can be compared.
 */
#include "ProcessorTestSupport.h"
#include "support/ParameterTable.h"

#include <gtest/gtest.h>

using namespace ProcessorTestSupport;

namespace
{
// Rows follow parameter index, since the loops read parameterTable[i] for parameter i.
const auto& parameterTable = ParameterTable::rows;

// Compares exactly, so any recalculation that moves a coefficient at all counts as a change.
bool coefficientsEqual (const BiquadCoefficients& a, const BiquadCoefficients& b)
{
    return a.b0 == b.b0 && a.b1 == b.b1 && a.b2 == b.b2 && a.a1 == b.a1 && a.a2 == b.a2;
}

// Band 3 of every model, as the models see it: its stored gain and its target coefficients.
struct BandThreeView
{
    float parameter[numModels];
    BiquadCoefficients target[numModels];

    // The order of this array decides which slot of parameter and target each model fills. Band 3
    // is getBand (2) because bands count from zero.
    explicit BandThreeView (PondrelTX5148AudioProcessor& p)
    {
        SevenBandEqModel* models[] = { &p.guitarModel, &p.bassModel, &p.wideModel };
        for (int m = 0; m < numModels; ++m)
        {
            parameter[m] = models[m]->getParameter (ModelParameterIndex::freqLevel3);
            target[m] = models[m]->getBand (2).getTargetCoefficients();
        }
    }
};

// Runs one silent stereo block through processUnderLock; the tests below check for queued changes
// and a waiting switch only after such a block.
void processOneBlock (PondrelTX5148AudioProcessor& p)
{
    juce::AudioBuffer<float> buffer (2, testBlockSize);
    buffer.clear();
    processUnderLock (p, buffer);
}
} // namespace

TEST (ProcessorConstruction, StartsWithDefaultProgramsAndIdentity)
{
    PondrelTX5148AudioProcessor p;

    EXPECT_EQ (p.getName(), juce::String ("Pondrel TX5148"));
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_FALSE (p.isMidiEffect());
    EXPECT_TRUE (p.hasEditor());
    EXPECT_EQ (p.getBypassParameter(), nullptr);
    EXPECT_EQ (p.getTotalNumInputChannels(), 2);
    EXPECT_EQ (p.getTotalNumOutputChannels(), 2);

    // Twelve programs, each with two settings of the ten parameters at the table defaults and
    // Init.mtxp as the preset path; setting 0 is active.
    EXPECT_EQ (p.getNumPrograms(), 12);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    for (auto& program : p.programs)
    {
        EXPECT_EQ (program.activeChannel.load(), 0);
        for (int setting = 0; setting < 2; ++setting)
        {
            EXPECT_EQ (program.presetPath[setting], juce::String ("Init.mtxp"));
            for (int i = 0; i < 10; ++i)
                EXPECT_EQ (program.values[setting][i].load(), parameterTable[i].defaultValue) << i;
        }
    }

    EXPECT_FALSE (p.presetChanged);
    EXPECT_FALSE (p.valuesChanged);
    EXPECT_FALSE (p.channelChanged);
    EXPECT_FALSE (p.prepared);
    EXPECT_FALSE (p.liveUpdates);
    EXPECT_FALSE (p.isTimerRunning());
    // No buffers exist yet and allocatedBlockSize is 0, though blockSize already holds 512.
    EXPECT_EQ (p.dryLeft, nullptr);
    EXPECT_EQ (p.switchRight, nullptr);
    EXPECT_EQ (p.blockSize, 512);
    EXPECT_EQ (p.allocatedBlockSize, 0);
}

TEST (ProcessorConstruction, ParametersAndDescriptorsFollowTheTable)
{
    PondrelTX5148AudioProcessor p;
    const auto& parameters = p.getParameters();
    ASSERT_EQ (parameters.size(), ParameterTable::count);
    ASSERT_EQ (p.descriptors.size(), ParameterTable::count);

    // Index i must name the same parameter in getParameters, in these members, in the descriptors
    // and in the table.
    juce::AudioProcessorParameter* members[] = {
        p.onBypassParameter, p.equalizerTypeParameter, p.freqLevel1Parameter, p.freqLevel2Parameter,
        p.freqLevel3Parameter, p.freqLevel4Parameter, p.freqLevel5Parameter, p.freqLevel6Parameter,
        p.freqLevel7Parameter, p.levelParameter
    };

    for (int i = 0; i < 10; ++i)
    {
        const auto& row = parameterTable[i];
        SCOPED_TRACE (row.name);
        auto* parameter = parameters[i];
        EXPECT_EQ (parameter, members[i]);

        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter);
        ASSERT_NE (withId, nullptr);
        EXPECT_EQ (withId->getParameterID(), juce::String (row.id));
        EXPECT_EQ (withId->getVersionHint(), 1);
        // getName (100) allows up to 100 characters, so the full table name must come back.
        EXPECT_EQ (parameter->getName (100), juce::String (row.name));
        EXPECT_EQ (parameter->getLabel(), juce::String());
        EXPECT_EQ (parameter->getCategory(), juce::AudioProcessorParameter::genericParameter);
        EXPECT_EQ (parameter->getValue(), row.defaultValue);
        EXPECT_EQ (parameter->getDefaultValue(), row.defaultValue);

        const auto& d = *p.descriptors[i];
        EXPECT_EQ (d.parameterIndex, i);
        EXPECT_EQ (d.name, juce::String (row.name));
        EXPECT_EQ (d.maxValue, row.maxValue);
        EXPECT_EQ (d.isChoice, row.isChoice);
        // The descriptor holds the plain default, while the parameter and
        // getDefaultNormalisedValue hold the normalised one.
        EXPECT_EQ (d.defaultValue, row.plainDefault);
        EXPECT_EQ (p.getDefaultNormalisedValue (i), row.defaultValue);
        EXPECT_EQ (p.getParameterName (i), juce::String (row.name));
    }

    EXPECT_EQ (p.equalizerTypeParameter->choices, juce::StringArray (ParameterTable::voicingNames, 3));
    // This 0.00001 step is why a value set on the parameter comes back snapped, as the
    // parameter-path tests rely on.
    EXPECT_EQ (p.freqLevel1Parameter->range.interval, 0.00001f);

    // One below the ten parameters and one past them both give an empty name and 0.
    for (int outside : { -1, 10 })
    {
        EXPECT_EQ (p.getParameterName (outside), juce::String());
        EXPECT_EQ (p.getDefaultNormalisedValue (outside), 0.0f);
    }
}

TEST (ProcessorConstruction, AaxPluginIdsByBusLayout)
{
    PondrelTX5148AudioProcessor p;
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();

    struct Row
    {
        juce::AudioChannelSet in, out;
        bool audioSuite;
        juce::int32 expected;
    };
    // Each audioSuite choice has its own base id. Only mono in with mono out adds one to the base;
    // the mixed layouts get the base id itself.
    const Row rows[] = {
        { mono, mono, false, 0x6A636161 + 1 },
        { mono, mono, true, 0x6A796161 + 1 },
        { stereo, stereo, false, 0x6A636161 },
        { stereo, stereo, true, 0x6A796161 },
        { mono, stereo, false, 0x6A636161 },
        { stereo, mono, true, 0x6A796161 },
    };

    for (const auto& row : rows)
        EXPECT_EQ (p.getAAXPluginIDForMainBusConfig (row.in, row.out, row.audioSuite), row.expected)
            << row.in.getDescription() << " -> " << row.out.getDescription() << " " << row.audioSuite;
}

//==============================================================================
TEST (ProcessorParameterPath, BandChangeBeforePreparationReachesAllModelsWithoutRecalculation)
{
    PondrelTX5148AudioProcessor p;
    const BandThreeView before (p);

    setValue (p, ParameterIndex::freqLevel3, 0.8f);
    // The program keeps the notified value; the models get the parameter's value, which JUCE
    // has snapped to the 0.00001 grid.
    const auto snapped = p.getParameters()[ParameterIndex::freqLevel3]->getValue();
    // The snapped value lies within one grid step of 0.8.
    EXPECT_NEAR (snapped, 0.8f, 1e-5f);

    EXPECT_EQ (p.programs[0].values[0][ParameterIndex::freqLevel3].load(), 0.8f);
    EXPECT_TRUE (p.valuesChanged);
    const BandThreeView after (p);
    for (int m = 0; m < numModels; ++m)
    {
        // Before preparation every model stores the new gain, but no target coefficients change
        // and no timer starts.
        EXPECT_EQ (after.parameter[m], snapped) << m;
        EXPECT_TRUE (coefficientsEqual (after.target[m], before.target[m])) << m;
    }
    EXPECT_FALSE (p.isTimerRunning());
}

TEST (ProcessorParameterPath, LiveBandChangeRecalculatesOnlyTheTargetModel)
{
    PondrelTX5148AudioProcessor p;
    p.prepareToPlay (testSampleRate, testBlockSize);
    const BandThreeView before (p);
    // Cleared so that the check below can only pass because of this change.
    p.valuesChanged = false;

    setValue (p, ParameterIndex::freqLevel3, 0.8f);
    const auto snapped = p.getParameters()[ParameterIndex::freqLevel3]->getValue();
    EXPECT_EQ (p.programs[0].values[0][ParameterIndex::freqLevel3].load(), 0.8f);
    EXPECT_TRUE (p.valuesChanged);
    // The coefficients are compared after a processed block, so any queued recalculation has run
    // by then.
    processOneBlock (p);

    const BandThreeView after (p);
    for (int m = 0; m < numModels; ++m)
        EXPECT_EQ (after.parameter[m], snapped) << m;
    // Only model 0, the target model at the start, gets new coefficients; models 1 and 2 store the
    // value but keep theirs.
    EXPECT_FALSE (coefficientsEqual (after.target[0], before.target[0]));
    EXPECT_TRUE (coefficientsEqual (after.target[1], before.target[1]));
    EXPECT_TRUE (coefficientsEqual (after.target[2], before.target[2]));
    EXPECT_FALSE (p.isTimerRunning());

    // The level goes the same way: a new ramp target in the target model only.
    setValue (p, ParameterIndex::level, 1.0f);
    processOneBlock (p);
    // A level of 1.0 gives a target near 5.6234, which is 10^(15/20), the linear gain for +15 dB.
    // The bass model only stores the normalised 1.0.
    EXPECT_NEAR (p.guitarModel.getLevelTarget(), 5.6234f, 1e-3f);
    EXPECT_EQ (p.bassModel.getParameter (ModelParameterIndex::level), 1.0f);
}

TEST (ProcessorParameterPath, OnBypassAndTypeChangesDoNotReachTheModels)
{
    PondrelTX5148AudioProcessor p;
    p.prepareToPlay (testSampleRate, testBlockSize);

    setValue (p, ParameterIndex::onBypass, 0.0f);
    EXPECT_EQ (p.programs[0].values[0][ParameterIndex::onBypass].load(), 0.0f);
    EXPECT_TRUE (p.valuesChanged);
    // A peekChanges of 0 means that no model change was queued for onBypass.
    EXPECT_EQ (p.modelChanges.peekChanges(), 0u);

    setValue (p, ParameterIndex::equalizerType, 1.0f);
    EXPECT_EQ (p.programs[0].values[0][ParameterIndex::equalizerType].load(), 1.0f);
    EXPECT_EQ (p.modelChanges.peekChanges(), 0u);
    // A type change starts the timer rather than queueing a model change.
    EXPECT_TRUE (p.isTimerRunning());

    // Every model keeps its default for onBypass and for band 1.
    for (FxBase* model : { p.getModel (0), p.getModel (1), p.getModel (2) })
    {
        EXPECT_EQ (model->getParameter (ModelParameterIndex::onBypass), 1.0f);
        EXPECT_EQ (model->getParameter (ModelParameterIndex::freqLevel1), 0.5f);
    }
    // Stopped so that the timer does not fire after the test ends.
    p.stopTimer();
}

TEST (ProcessorParameterPath, ChangeIsStoredInTheActiveSettingOfTheCurrentProgramOnly)
{
    PondrelTX5148AudioProcessor p;
    // With setting 1 active, the level goes into values[1] of program 0 only. Setting 0 of program
    // 0 and all of program 1 keep the default 0.5.
    p.programs[0].activeChannel = 1;

    setValue (p, ParameterIndex::level, 0.25f);

    EXPECT_EQ (p.programs[0].values[1][ParameterIndex::level].load(), 0.25f);
    EXPECT_EQ (p.programs[0].values[0][ParameterIndex::level].load(), 0.5f);
    EXPECT_EQ (p.programs[1].values[1][ParameterIndex::level].load(), 0.5f);
}

TEST (ProcessorParameterPath, IndexOutsideTheParametersIsIgnored)
{
    PondrelTX5148AudioProcessor p;
    // count and -1 are both outside the range, and neither marks the values as changed.
    p.parameterValueChanged (ParameterIndex::count, 0.3f);
    p.parameterValueChanged (-1, 0.3f);
    EXPECT_FALSE (p.valuesChanged);
}

//==============================================================================
TEST (ProcessorTypeTimer, BurstOfTypeChangesSwitchesOnce50msAfterTheLast)
{
    PondrelTX5148AudioProcessor p;
    p.prepareToPlay (testSampleRate, testBlockSize);

    // The two changes come about 25 ms apart. The countdown must restart on the second change, so
    // the switch comes at least 50 ms after it and at least 75 ms after the first; the limits of
    // 49 and 74 allow a 1 ms margin.
    const auto firstChange = juce::Time::getMillisecondCounterHiRes();
    setValue (p, ParameterIndex::equalizerType, 1.0f); // Wide
    juce::MessageManager::getInstance()->runDispatchLoopUntil (25);
    const auto secondChange = juce::Time::getMillisecondCounterHiRes();
    setValue (p, ParameterIndex::equalizerType, 0.5f); // Bass

    ASSERT_TRUE (waitForSwitchRequest (p));
    const auto fired = juce::Time::getMillisecondCounterHiRes();
    EXPECT_GE (fired - secondChange, 49.0);
    // The upper bound stays to catch a switch that waits for something other than the
    // countdown (a timer that each tick restarts, a switch held back until the next change);
    // it is far above what a loaded machine's timer thread adds to the 50 ms.
    EXPECT_LT (fired - secondChange, 5000.0);
    EXPECT_GE (fired - firstChange, 74.0);
    EXPECT_FALSE (p.isTimerRunning());
    // Model 1 matches the bass voicing, which was the last type set.
    EXPECT_EQ (p.modelChanges.getWaitingSwitchModel(), 1);

    // The switch is carried out with the next block.
    EXPECT_EQ (p.targetModel.load(), 0);
    processOneBlock (p);
    EXPECT_EQ (p.targetModel.load(), 1);
    EXPECT_TRUE (p.crossfadeActive);
    EXPECT_FALSE (p.modelChanges.hasWaitingSwitch());
}

TEST (ProcessorTypeTimer, ReturningToTheTargetTypeChangesNothing)
{
    PondrelTX5148AudioProcessor p;
    p.prepareToPlay (testSampleRate, testBlockSize);

    // The type goes to bass and back to 0 before the timer fires. Model 0 is already the target,
    // so the block that follows the request starts no crossfade.
    setValue (p, ParameterIndex::equalizerType, 0.5f);
    setValue (p, ParameterIndex::equalizerType, 0.0f);
    ASSERT_TRUE (waitForSwitchRequest (p));
    processOneBlock (p);

    EXPECT_EQ (p.currentModel.load(), 0);
    EXPECT_EQ (p.targetModel.load(), 0);
    EXPECT_FALSE (p.crossfadeActive);
}

TEST (ProcessorTypeTimer, DoesNothingBeforePreparation)
{
    PondrelTX5148AudioProcessor p;
    setValue (p, ParameterIndex::equalizerType, 1.0f);
    EXPECT_FALSE (p.isTimerRunning());

    // Calling the callback directly before preparation still posts no switch.
    p.timerCallback();
    EXPECT_FALSE (p.modelChanges.hasWaitingSwitch());
}
