// Program changes, A/B switches, state loads and automation on two threads, with the thread that
// applies a program's values held after it has taken a value and before it applies it: the
// moment at which another thread's change used to land in the wrong program.
#include "ProcessorTestSupport.h"
#include "ProgramsTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

using namespace ProgramsTestSupport;

namespace
{
// Holds the first thread that applies the value of one parameter, each time it does so up to
// maxHolds times, until released.
class ApplyingThreadHold
{
public:
    ApplyingThreadHold (PondrelTX5148AudioProcessor& processorToHold, int parameterIndex, int maxHolds = 1)
        : processor (processorToHold), index (parameterIndex), holdsAllowed (maxHolds)
    {
        processor.pauseBeforeApplyingContext = this;
        processor.pauseBeforeApplying = [] (void* context, int i) { static_cast<ApplyingThreadHold*> (context)->reached (i); };
    }

    ~ApplyingThreadHold() { processor.pauseBeforeApplying = nullptr; }

    bool waitUntilHeld()
    {
        std::unique_lock<std::mutex> lock (mutex);
        return changed.wait_for (lock, std::chrono::seconds (20), [this] { return held; });
    }

    void release()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        held = false;
        ++releases;
        changed.notify_all();
    }

    int timesHeld() const { return holds.load(); }

private:
    void reached (int i)
    {
        if (i != index)
            return;

        std::unique_lock<std::mutex> lock (mutex);
        const auto thisThread = std::this_thread::get_id();
        if (holds.load() == 0)
            heldThread = thisThread;
        else if (heldThread != thisThread || holds.load() >= holdsAllowed)
            return;

        ++holds;
        held = true;
        const auto releasesBefore = releases;
        changed.notify_all();
        EXPECT_TRUE (changed.wait_for (lock, std::chrono::seconds (20), [&] { return releases != releasesBefore; }));
    }

    PondrelTX5148AudioProcessor& processor;
    const int index;
    const int holdsAllowed;
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false;
    int releases = 0;
    std::atomic<int> holds { 0 };
    std::thread::id heldThread;
};

struct Interleaving
{
    const char* name;
    std::function<void (PondrelTX5148AudioProcessor&)> held;  // on a thread of its own
    std::function<void (PondrelTX5148AudioProcessor&)> other; // while the first is held
    int program;                                              // then selected
    int setting;                                              // then active in it
    int switchedProgram = -1;                                 // whose active setting changed
};

void loadState (PondrelTX5148AudioProcessor& p, const juce::MemoryBlock& state)
{
    p.setStateInformation (state.getData(), (int) state.getSize());
}
} // namespace

//==============================================================================
TEST (ProgramsAcrossThreads, EachChangeStoresIntoItsOwnProgramWhateverLandsInTheMiddle)
{
    juce::MemoryBlock stateOfProgramFive;
    {
        PondrelTX5148AudioProcessor source;
        fillWithDistinctValues (source);
        source.programs[5].activeChannel = 1;
        source.setCurrentProgram (5);
        source.getStateInformation (stateOfProgramFive);
    }

    const Interleaving interleavings[] = {
        { "program change against program change", [] (auto& p) { p.setCurrentProgram (1); }, [] (auto& p) { p.setCurrentProgram (2); }, 2, 0 },
        { "program change against the A/B switch", [] (auto& p) { p.setCurrentProgram (1); }, [] (auto& p) { p.selectSetting (1); }, 1, 1, 1 },
        { "A/B switch against program change", [] (auto& p) { p.selectSetting (1); }, [] (auto& p) { p.setCurrentProgram (3); }, 3, 0, 0 },
        { "state load against program change", [&] (auto& p) { loadState (p, stateOfProgramFive); }, [] (auto& p) { p.setCurrentProgram (4); }, 4, 0, 5 },
        { "program change against state load", [] (auto& p) { p.setCurrentProgram (4); }, [&] (auto& p) { loadState (p, stateOfProgramFive); }, 5, 1, 5 },
    };

    for (const auto& interleaving : interleavings)
    {
        SCOPED_TRACE (interleaving.name);
        PondrelTX5148AudioProcessor p;
        auto expected = fillWithDistinctValues (p);
        p.prepareToPlay (48000.0, 256);
        if (interleaving.switchedProgram >= 0)
            expected.activeChannel[(size_t) interleaving.switchedProgram] = 1;

        ApplyingThreadHold hold (p, ParameterIndex::freqLevel3);
        std::thread heldThread ([&] { interleaving.held (p); });
        ASSERT_TRUE (hold.waitUntilHeld());
        interleaving.other (p);
        hold.release();
        heldThread.join();

        EXPECT_EQ (p.getCurrentProgram(), interleaving.program);
        EXPECT_EQ (p.programs[interleaving.program].activeChannel.load(), interleaving.setting);
        expectParametersFollowTheSelection (p);
        expectProgramsAre (p, expected);
        EXPECT_FALSE (p.isSuspended());
    }
}

TEST (ProgramsAcrossThreads, AutomationMeetingAProgramBeingAppliedEndsInBothOrNeither)
{
    // The automated value lands after the program's value was taken and before it is applied:
    // the parameter and the program must agree on one of the two, and no other program moves.
    PondrelTX5148AudioProcessor p;
    auto expected = fillWithDistinctValues (p);
    p.prepareToPlay (48000.0, 256);

    ApplyingThreadHold hold (p, ParameterIndex::freqLevel3);
    std::thread heldThread ([&] { p.setCurrentProgram (1); });
    ASSERT_TRUE (hold.waitUntilHeld());
    ProcessorTestSupport::setValue (p, ParameterIndex::freqLevel3, 0.93f);
    hold.release();
    heldThread.join();

    EXPECT_EQ (p.getCurrentProgram(), 1);
    expectParametersFollowTheSelection (p);
    const auto stored = p.programs[1].values[0][ParameterIndex::freqLevel3].load();
    EXPECT_TRUE (stored == 0.93f || stored == expected.values[1][0][ParameterIndex::freqLevel3]) << stored;
    expected.values[1][0][ParameterIndex::freqLevel3] = stored;
    expectProgramsAre (p, expected);
}

TEST (ProgramsAcrossThreads, BulkChangesEndingDuringTheSyncAreHandedOnNotWaitedFor)
{
    // Each time the thread bringing the models in line applies a program, another program
    // change begins and ends on this thread. It ends without waiting, and the thread bringing
    // the models in line stops after one more round instead of following them for ever: the
    // next block brings the models in line and plays.
    constexpr double rate = 48000.0;
    PondrelTX5148AudioProcessor p;
    auto expected = fillWithDistinctValues (p);
    p.setPlayConfigDetails (2, 2, rate, 256);
    p.prepareToPlay (rate, 256);

    ApplyingThreadHold hold (p, ParameterIndex::freqLevel3, 6);
    std::atomic<bool> done { false };
    std::thread heldThread ([&] {
        p.setCurrentProgram (1);
        done = true;
    });

    int lastProgram = 1;
    for (int round = 0; round < 6 && ! done; ++round)
    {
        if (! hold.waitUntilHeld())
            break;
        lastProgram = 2 + round;
        p.setCurrentProgram (lastProgram);
        EXPECT_TRUE (p.isSuspended()) << "round " << round;
        hold.release();

        // The held thread either returns or comes round to be held once more.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (20);
        while (! done && hold.timesHeld() == round + 1 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
    }
    heldThread.join();

    EXPECT_LE (hold.timesHeld(), 2) << "the sync followed the other thread's changes round after round";
    EXPECT_FALSE (p.isSuspended());
    EXPECT_EQ (p.getCurrentProgram(), lastProgram);

    // The block carries out what was handed on.
    juce::AudioBuffer<float> buffer (2, 256);
    buffer.clear();
    ProcessorTestSupport::processUnderLock (p, buffer);
    EXPECT_FALSE (p.syncAtNextBlock.load());
    EXPECT_TRUE (p.liveUpdates.load());
    expectParametersFollowTheSelection (p);
    expectProgramsAre (p, expected);
}
