// Whatever order band, level and type changes, timer callbacks, blocks and bulk changes come in,
// and from whichever threads: once the type timer has fired and ramps and crossfades have run
// out, the processor sounds exactly as a fresh one prepared with the same parameter values.
#include "ProcessorTestSupport.h"
#include "ProgramsTestSupport.h"
#include "engine/ScopedBulkChange.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace ProcessorTestSupport;

namespace
{
constexpr int blockSize = 256;

struct Timing
{
    double settleSeconds = 0.5;  // ramps, fades and the filters' memory of the past run out
    double compareSeconds = 0.5; // then both processors hear the same noise
};

void prepare (PondrelTX5148AudioProcessor& p, double rate)
{
    p.setPlayConfigDetails (2, 2, rate, blockSize);
    p.prepareToPlay (rate, blockSize);
}

// The type timer fires (on this, the message thread) and blocks run after it.
void letTheTimerFire (PondrelTX5148AudioProcessor& p)
{
    const auto deadline = juce::Time::getMillisecondCounter() + 2000;
    while (p.isTimerRunning() && juce::Time::getMillisecondCounter() < deadline)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
    ASSERT_FALSE (p.isTimerRunning());
}

std::vector<std::vector<float>> stereoNoise (double rate, double seconds, int seed)
{
    const auto length = (int) (rate * seconds);
    return { noise (length, seed), noise (length, seed + 1) };
}

// The largest difference between what p plays and what a fresh processor with p's parameter
// values plays, once p has settled.
float differenceFromFresh (PondrelTX5148AudioProcessor& p, double rate, Timing timing = {})
{
    letTheTimerFire (p);
    runProcessor (p, stereoNoise (rate, timing.settleSeconds, 1), blockSize);

    PondrelTX5148AudioProcessor fresh;
    for (int i = 0; i < ParameterIndex::count; ++i)
        fresh.getParameters()[i]->setValue (p.getParameters()[i]->getValue());
    prepare (fresh, rate);

    // The fresh one starts from silence, p from its past: compare once that has died away.
    const auto input = stereoNoise (rate, 2 * timing.compareSeconds, 3);
    const auto heard = runProcessor (p, input, blockSize);
    const auto expected = runProcessor (fresh, input, blockSize);

    float worst = 0.0f;
    for (size_t ch = 0; ch < heard.size(); ++ch)
        for (size_t i = heard[ch].size() / 2; i < heard[ch].size(); ++i)
            worst = juce::jmax (worst, std::abs (heard[ch][i] - expected[ch][i]));
    return worst;
}

constexpr float settledTolerance = 1.0e-4f;

float typeValue (int model) { return 0.5f * (float) model; }

void switchType (PondrelTX5148AudioProcessor& p, int model)
{
    setValue (p, ParameterIndex::equalizerType, typeValue (model));
    ASSERT_TRUE (waitForSwitchRequest (p));
}

void processBlocks (PondrelTX5148AudioProcessor& p, double rate, int count)
{
    runProcessor (p, stereoNoise (rate, (double) (count * blockSize) / rate, 5), blockSize);
}

// A value a program holds in both its settings, so that selecting it applies the value.
void storeInProgram (PondrelTX5148AudioProcessor& p, int program, int index, float value)
{
    for (auto& values : p.programs[program].values)
        values[index] = value;
}

void moveBandsAndLevel (PondrelTX5148AudioProcessor& p, float offset)
{
    setValue (p, ParameterIndex::freqLevel3, 0.95f - offset);
    setValue (p, ParameterIndex::freqLevel7, 0.05f + offset);
    setValue (p, ParameterIndex::level, 0.85f - offset);
}
} // namespace

//==============================================================================
TEST (ProcessorSettles, FadeTurnedRoundRampsTheReturningModelToTheValuesItMissed)
{
    for (const double rate : { 44100.0, 96000.0 })
        for (int from = 0; from < numModels; ++from)
            for (int to = 0; to < numModels; ++to)
            {
                if (from == to)
                    continue;

                SCOPED_TRACE (juce::String (rate) + " Hz, " + juce::String (from) + " -> " + juce::String (to) + " and back");
                PondrelTX5148AudioProcessor p;
                setAudibleValues (p);
                setValue (p, ParameterIndex::equalizerType, typeValue (from));
                prepare (p, rate);

                switchType (p, to);
                processBlocks (p, rate, 1);
                ASSERT_TRUE (p.crossfadeActive);

                // Heard by the incoming model only, while the outgoing one fades out.
                moveBandsAndLevel (p, 0.0f);
                processBlocks (p, rate, 1);

                switchType (p, from);
                processBlocks (p, rate, 1);
                EXPECT_EQ (p.targetModel.load(), from);

                EXPECT_LT (differenceFromFresh (p, rate), settledTolerance);
            }
}

TEST (ProcessorSettles, SwitchesWithNoBlockBetweenLoseNoChange)
{
    // Both timer callbacks fire before the next block, as when a host stops processing while
    // its transport is stopped, with changes before, between and after them.
    const std::vector<std::vector<int>> paths = { { 1, 0 }, { 2, 0 }, { 1, 2, 0 }, { 2, 1 }, { 1, 2 } };

    for (const double rate : { 44100.0, 96000.0 })
        for (const auto& path : paths)
        {
            SCOPED_TRACE (juce::String (rate) + " Hz, path of " + juce::String ((int) path.size()) + " ending at "
                          + juce::String (path.back()));
            PondrelTX5148AudioProcessor p;
            setAudibleValues (p);
            prepare (p, rate);
            processBlocks (p, rate, 2);

            // Nothing moves after the last switch, which would hide a change lost before it.
            float offset = 0.0f;
            for (const auto model : path)
            {
                moveBandsAndLevel (p, offset);
                switchType (p, model);
                offset += 0.2f;
            }

            EXPECT_LT (differenceFromFresh (p, rate), settledTolerance);
        }
}

TEST (ProcessorSettles, ChangesRacingAProgramChangeAreNeverDropped)
{
    // Host automation on another thread changes the type and a band while the message thread
    // switches programs. Whether a change lands before, during or after the program change, the
    // parameters end with some values; the sound must follow them.
    constexpr double rate = 48000.0;
    constexpr int trials = 150;
    const Timing quick { 0.1, 0.1 };

    PondrelTX5148AudioProcessor p;
    prepare (p, rate);

    // Programs 1 and 2 hold voicings and band 3 values that the racing changes never set.
    for (const auto& [program, type, band] : { std::tuple { 1, 0.0f, 0.1f }, std::tuple { 2, 0.5f, 0.2f } })
        for (int setting = 0; setting < 2; ++setting)
        {
            p.programs[program].values[setting][ParameterIndex::equalizerType] = type;
            p.programs[program].values[setting][ParameterIndex::freqLevel3] = band;
            p.programs[program].values[setting][ParameterIndex::level] = 0.7f;
        }

    // The changes land at random moments across the program change's own duration.
    const auto ticksPerProgramChange = [&p] {
        const auto start = juce::Time::getHighResolutionTicks();
        for (int i = 0; i < 8; ++i)
            p.setCurrentProgram (1 + i % 2);
        return (juce::Time::getHighResolutionTicks() - start) / 8;
    }();

    juce::Random random (5148);
    int wrong = 0;

    for (int trial = 0; trial < trials && wrong < 3; ++trial)
    {
        std::atomic<bool> ready { false };
        std::atomic<bool> go { false };
        const auto delayTicks = (juce::int64) ((double) ticksPerProgramChange * 1.2 * random.nextDouble());
        const auto band = 0.6f + 0.3f * random.nextFloat();

        std::thread automation ([&] {
            ready = true;
            while (! go.load())
            {
            }
            const auto start = juce::Time::getHighResolutionTicks();
            while (juce::Time::getHighResolutionTicks() - start < delayTicks)
            {
            }
            setValue (p, ParameterIndex::equalizerType, 1.0f); // Wide
            setValue (p, ParameterIndex::freqLevel3, band);
        });

        while (! ready.load())
        {
        }
        go = true;
        p.setCurrentProgram (1 + trial % 2);
        automation.join();

        const auto difference = differenceFromFresh (p, rate, quick);
        if (difference >= settledTolerance)
        {
            ++wrong;
            ADD_FAILURE() << "trial " << trial << ": type " << p.equalizerTypeParameter->getIndex() << " but model "
                          << p.currentModel.load() << " sounds; off by " << difference;
        }
    }
}

TEST (ProcessorSettles, SwitchRequestWrittenAcrossABulkChangeIsNotCarriedOut)
{
    // The timer reads the type and values, then a program change delivered with an audio block
    // runs on the audio thread before the timer has published its request: the request it then
    // publishes holds what stood before the program change.
    constexpr double rate = 48000.0;
    PondrelTX5148AudioProcessor p;
    storeInProgram (p, 1, ParameterIndex::equalizerType, typeValue (1));
    storeInProgram (p, 1, ParameterIndex::freqLevel2, 0.95f);
    prepare (p, rate);

    setValue (p, ParameterIndex::freqLevel2, 0.1f);
    setValue (p, ParameterIndex::equalizerType, typeValue (2));
    p.stopTimer();

    // What the timer's callback does, with the program change forced into the middle of it:
    // after the callback has read the type, before it has published its request.
    bool programChanged = false;
    const auto requested = p.modelChanges.requestSwitch (
        [&] {
            const auto typeBefore = p.equalizerTypeParameter->getIndex();
            programChanged = true;
            std::thread audioThread ([&] { p.setCurrentProgram (1); });
            audioThread.join();
            return typeBefore;
        },
        [&] (int index) { return p.getParameters()[index]->getValue(); });

    ASSERT_TRUE (programChanged);
    EXPECT_FALSE (requested) << "a request made with the values before the program change was published";
    if (! requested)
        p.timerCallback(); // asks again, as the callback's retry does

    processBlocks (p, rate, 1);
    EXPECT_EQ (p.targetModel.load(), 1);
    EXPECT_LT (differenceFromFresh (p, rate), settledTolerance);
}

TEST (ProcessorSettles, BulkChangeEndingInsideAnotherLeavesProcessingSuspended)
{
    // A program change ends while a bulk change that began before it is still applying values:
    // on this thread (nested, as a state load ending in a program change) or on another (a
    // host's program change against a preset load).
    for (const bool onAnotherThread : { false, true })
    {
        SCOPED_TRACE (onAnotherThread ? "on another thread" : "nested on this thread");
        constexpr double rate = 48000.0;
        PondrelTX5148AudioProcessor p;
        storeInProgram (p, 1, ParameterIndex::equalizerType, typeValue (1));
        storeInProgram (p, 1, ParameterIndex::freqLevel3, 0.1f);
        prepare (p, rate);
        processBlocks (p, rate, 2);

        {
            const ScopedBulkChange bulkChange (p);
            setValue (p, ParameterIndex::freqLevel7, 0.9f);

            if (onAnotherThread)
                std::thread ([&p] { p.setCurrentProgram (1); }).join();
            else
                p.setCurrentProgram (1);

            EXPECT_TRUE (p.isSuspended());
            EXPECT_FALSE (p.liveUpdates);
            EXPECT_EQ (p.currentModel.load(), 0) << "the models were brought in line while a bulk change was open";

            float peak = 0.0f;
            for (const auto& channel : runProcessor (p, stereoNoise (rate, (double) blockSize / rate, 7), blockSize))
                for (const auto sample : channel)
                    peak = juce::jmax (peak, std::abs (sample));
            EXPECT_EQ (peak, 0.0f) << "a block ran inside the open bulk change";

            setValue (p, ParameterIndex::freqLevel5, 0.85f);
        }

        EXPECT_FALSE (p.isSuspended());
        EXPECT_TRUE (p.liveUpdates);
        EXPECT_EQ (p.currentModel.load(), 1);
        EXPECT_LT (differenceFromFresh (p, rate), settledTolerance);
    }
}

TEST (ProcessorSettles, PreparingFollowsTheBulkChangeRules)
{
    // A host prepares on its own thread while a bulk change is under way on another (here a
    // preset load, still applying values): the preparation neither resumes processing nor
    // turns live updates on; the last bulk change to end brings the models in line at the new
    // rate.
    PondrelTX5148AudioProcessor p;
    setAudibleValues (p);
    prepare (p, 48000.0);
    processBlocks (p, 48000.0, 2);

    {
        const ScopedBulkChange presetLoad (p);
        setValue (p, ParameterIndex::equalizerType, typeValue (2));

        std::thread hostThread ([&p] { prepare (p, 96000.0); });
        hostThread.join();

        EXPECT_TRUE (p.isSuspended());
        EXPECT_FALSE (p.liveUpdates) << "preparing turned live updates on inside another bulk change";
        EXPECT_EQ (p.currentModel.load(), 0);
        setValue (p, ParameterIndex::freqLevel6, 0.95f);
    }

    EXPECT_FALSE (p.isSuspended());
    EXPECT_TRUE (p.liveUpdates);
    EXPECT_EQ (p.currentModel.load(), 2);
    EXPECT_EQ (p.rampLength, 4096);
    EXPECT_LT (differenceFromFresh (p, 96000.0), settledTolerance);
}

TEST (ProcessorSettles, StateLoadsProgramChangesAndAutomatedBlocksOnThreeThreads)
{
    // State loads on this, the message thread, program changes and A/B switches on a second
    // thread and blocks, with or without automation, on a third, for a while; under
    // ThreadSanitizer this also shows that no two threads touch the models at once. Once all
    // have ended, the parameters follow the selected program, no program holds another's
    // values, and one last load of the state leaves exactly its programs.
    for (const bool automated : { false, true })
    {
        SCOPED_TRACE (automated ? "with automation" : "without automation");
        constexpr double rate = 48000.0;
        PondrelTX5148AudioProcessor p;

        juce::Random random (7);
        for (auto& program : p.programs)
            for (auto& values : program.values)
                for (int index = 0; index < ParameterIndex::count; ++index)
                    values[index] = index == ParameterIndex::equalizerType ? typeValue (random.nextInt (3)) : random.nextFloat();

        juce::MemoryBlock state;
        p.getStateInformation (state);
        p.setStateInformation (state.getData(), (int) state.getSize());
        const auto programsOfTheState = ProgramsTestSupport::StoredPrograms::of (p);
        prepare (p, rate);

        std::atomic<bool> stop { false };
        std::atomic<int> programChanges { 0 };
        std::atomic<int> blocks { 0 };

        std::thread programThread ([&] {
            juce::Random choice (11);
            while (! stop)
            {
                if (choice.nextInt (4) == 0)
                    p.selectSetting (choice.nextInt (2));
                else
                    p.setCurrentProgram (choice.nextInt (PondrelTX5148AudioProcessor::numPrograms));
                ++programChanges;
                std::this_thread::sleep_for (std::chrono::microseconds (200));
            }
        });

        std::thread audioThread ([&] {
            juce::Random automation (13);
            juce::AudioBuffer<float> buffer (2, blockSize);
            while (! stop)
            {
                if (automated)
                {
                    const auto index = automation.nextInt (ParameterIndex::count);
                    setValue (p, index, index == ParameterIndex::equalizerType ? typeValue (automation.nextInt (3)) : automation.nextFloat());
                }
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < blockSize; ++i)
                        buffer.setSample (ch, i, automation.nextFloat() - 0.5f);
                processUnderLock (p, buffer);
                ++blocks;
                // As a sound card's period would, lets the other threads at the lock.
                std::this_thread::sleep_for (std::chrono::microseconds (100));
            }
        });

        // State loads, then A/B switches as the editor makes them: the programs that the last
        // load left must come through these unchanged. Counted rather than timed, so that a
        // loaded machine runs the same traffic, only slower.
        constexpr int rounds = 30;
        int stateLoads = 0, switches = 0;
        juce::Random editor (17);
        const auto deadline = juce::Time::getMillisecondCounter() + 120000;
        const auto trafficDone = [&] {
            return switches >= rounds && programChanges.load() >= rounds && blocks.load() >= rounds;
        };

        while (! trafficDone() && juce::Time::getMillisecondCounter() < deadline)
        {
            if (stateLoads < rounds)
            {
                p.setStateInformation (state.getData(), (int) state.getSize());
                ++stateLoads;
            }
            else
            {
                p.selectSetting (editor.nextInt (2));
                ++switches;
            }
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        }

        stop = true;
        programThread.join();
        audioThread.join();

        ASSERT_TRUE (trafficDone()) << "after two minutes: " << stateLoads << " state loads, " << switches << " switches, "
                                    << programChanges.load() << " program changes, " << blocks.load() << " blocks";
        EXPECT_FALSE (p.isSuspended());

        // A block carries out what a bulk change handed on (endBulkChange), as the host's next
        // one would.
        processBlocks (p, rate, 1);
        EXPECT_TRUE (p.liveUpdates);
        ProgramsTestSupport::expectParametersFollowTheSelection (p);

        // Automation stores into whichever program is current; without it, only the active
        // settings that the A/B switch chose may differ from the state.
        if (! automated)
        {
            auto expected = programsOfTheState;
            expected.activeChannel = ProgramsTestSupport::StoredPrograms::of (p).activeChannel;
            ProgramsTestSupport::expectProgramsAre (p, expected);
        }

        p.setStateInformation (state.getData(), (int) state.getSize());
        ProgramsTestSupport::expectProgramsAre (p, programsOfTheState);
        ProgramsTestSupport::expectParametersFollowTheSelection (p);

        // The filters' memory of what they played before dies away over the comparison's
        // first half: some settings of the lowest bands need a good part of the default.
        EXPECT_LT (differenceFromFresh (p, rate), settledTolerance);
    }
}
