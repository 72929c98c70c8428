/*
 * Checks that a prepared processor's processBlock, and its parameter listener called on the audio
 * thread, make no heap allocation and take no mutex, and that blocks, automation and
 * message-thread changes running at once keep the output finite. Replacement global operator new
 * and delete and, outside sanitizer builds, an interposed pthread_mutex_lock bump thread_local
 * counters only while the calling thread is armed. processCounted arms around one processBlock,
 * and processBlocksCounted keeps the worst block. A first test proves the counters see one
 * allocation and one lock.
 */
#include "ProcessorTestSupport.h"
#include "engine/ScopedBulkChange.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <thread>

#if ! defined(__SANITIZE_THREAD__) && ! defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <pthread.h>
// Interposing needs dlsym with RTLD_NEXT from dlfcn.h to reach the library's own
// pthread_mutex_lock behind this one.
#define PONDREL_COUNT_LOCKS 1
#else
// The sanitizers intercept pthread_mutex_lock themselves; only allocations are counted there.
#define PONDREL_COUNT_LOCKS 0
#endif

using namespace ProcessorTestSupport;

//==============================================================================
// Allocations and mutex locks made by the current thread while it is armed. Only the thread
// that runs processBlock arms itself, so JUCE's own threads do not disturb the counts.
namespace
{
// thread_local, so each thread has its own flag and counts, and threads that never arm never add
// to them.
thread_local bool countingArmed = false;
thread_local int allocationCount = 0;
thread_local int lockCount = 0;

void* countedAllocation (std::size_t size)
{
    if (countingArmed)
        ++allocationCount;

    // malloc(0) may return null, but a successful operator new must return a non-null pointer, so
    // a zero-byte request asks for one byte.
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;

    // As the standard operator new requires, failure throws bad_alloc; no new_handler is
    // consulted.
    throw std::bad_alloc();
}

void* countedAlignedAllocation (std::size_t size, std::align_val_t alignment)
{
    if (countingArmed)
        ++allocationCount;

    // The alignment is raised to at least pointer size, and the size is rounded up to a multiple
    // of it for aligned_alloc: size 40 at alignment 32 gives (40 + 31) / 32 * 32 = 64, and size 0
    // asks for one alignment's worth.
    const auto align = juce::jmax ((std::size_t) alignment, sizeof (void*));
    const auto rounded = (size + align - 1) / align * align;
    if (void* p = std::aligned_alloc (align, rounded == 0 ? align : rounded))
        return p;

    throw std::bad_alloc();
}
} // namespace

// Replacing the global operators sends every C++ allocation in the test binary through the
// counter, JUCE's included.
void* operator new (std::size_t size) { return countedAllocation (size); }
void* operator new[] (std::size_t size) { return countedAllocation (size); }
// The nothrow forms reuse the throwing path and turn its exception into nullptr.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return countedAllocation (size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return countedAllocation (size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new (std::size_t size, std::align_val_t a) { return countedAlignedAllocation (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return countedAlignedAllocation (size, a); }
// Every form frees with std::free, which accepts both malloc and aligned_alloc memory;
// deallocations are not counted.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }

#if PONDREL_COUNT_LOCKS
namespace
{
using MutexLockFunction = int (*) (pthread_mutex_t*);

// The function-local static resolves the real function once; later calls only read the cached
// pointer.
MutexLockFunction realMutexLock()
{
    static const auto function = reinterpret_cast<MutexLockFunction> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));
    return function;
}

// Resolved before any test arms the counters, so that dlsym never runs inside the count.
const MutexLockFunction resolvedAtStart = realMutexLock();
} // namespace

// Defined with the C name so that calls in this process reach it ahead of the library's
// definition; it counts when armed and forwards to the real lock.
extern "C" int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    if (countingArmed)
        ++lockCount;

    return realMutexLock() (mutex);
}
#endif

namespace
{
// Either one block's counts or, from processBlocksCounted, the worst seen in any block.
struct Counts
{
    int allocations = 0;
    int locks = 0;
};

// Processes one block as the format layer does (under the callback lock), counting only what
// processBlock itself does.
Counts processCounted (PondrelTX5148AudioProcessor& p, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // The callback lock is taken before arming, so its own mutex lock and the counter reset stay
    // out of the count.
    const juce::ScopedLock lock (p.getCallbackLock());
    allocationCount = lockCount = 0;
    countingArmed = true;
    p.processBlock (buffer, midi);
    countingArmed = false;
    return { allocationCount, lockCount };
}

void fillWithNoise (juce::AudioBuffer<float>& buffer, juce::Random& random)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (ch, i, random.nextFloat() - 0.5f);
}

// Runs numBlocks blocks of the buffer's length and returns the worst counts of any block.
Counts processBlocksCounted (PondrelTX5148AudioProcessor& p, juce::AudioBuffer<float>& buffer, int numBlocks)
{
    juce::MidiBuffer midi;
    // A fixed seed gives the same noise on every run.
    juce::Random random (7);
    Counts worst;
    for (int b = 0; b < numBlocks; ++b)
    {
        fillWithNoise (buffer, random);
        const auto counts = processCounted (p, buffer, midi);
        // The maximum per block, not a sum, so one bad block is enough to fail.
        worst.allocations = juce::jmax (worst.allocations, counts.allocations);
        worst.locks = juce::jmax (worst.locks, counts.locks);
    }
    return worst;
}
} // namespace

//==============================================================================
TEST (ProcessorRealtime, CountersSeeAllocationsAndLocks)
{
    // The counters themselves must work, or the test below proves nothing.
    juce::CriticalSection section;
    // Armed around exactly one new[] and one enter/exit; the delete comes after disarming, so the
    // expected counts are 1 and 1.
    allocationCount = lockCount = 0;
    countingArmed = true;
    auto* block = new float[16];
    section.enter();
    section.exit();
    countingArmed = false;
    delete[] block;

    EXPECT_EQ (allocationCount, 1);
#if PONDREL_COUNT_LOCKS
    EXPECT_EQ (lockCount, 1);
#endif
}

TEST (ProcessorRealtime, ProcessBlockNeitherAllocatesNorLocksOncePrepared)
{
    // Each step's before runs unarmed, then six blocks of blockLength samples are counted; the
    // crossfade steps go on only once waitForSwitchRequest succeeds.
    struct Step
    {
        const char* what;
        int blockLength;
        std::function<void (PondrelTX5148AudioProcessor&)> before;
    };

    const Step steps[] = {
        { "steady", 512, [] (auto&) {} },
        { "band and level changes", 512, [] (auto& p) { setValue (p, ParameterIndex::freqLevel3, 0.9f); setValue (p, ParameterIndex::level, 0.3f); } },
        { "ramp to dry and dry", 512, [] (auto& p) { setValue (p, ParameterIndex::onBypass, 0.0f); } },
        { "ramp back on", 512, [] (auto& p) { setValue (p, ParameterIndex::onBypass, 1.0f); } },
        { "crossfade", 512, [] (auto& p) { setValue (p, ParameterIndex::equalizerType, 0.5f); ASSERT_TRUE (waitForSwitchRequest (p)); } },
        { "crossfade to a third", 512, [] (auto& p) { setValue (p, ParameterIndex::equalizerType, 1.0f); ASSERT_TRUE (waitForSwitchRequest (p)); } },
        { "crossfade turned round", 512, [] (auto& p) { setValue (p, ParameterIndex::equalizerType, 0.5f); ASSERT_TRUE (waitForSwitchRequest (p)); } },
        { "block longer than prepared", 1700, [] (auto& p) { setValue (p, ParameterIndex::freqLevel4, 0.1f); setValue (p, ParameterIndex::equalizerType, 0.0f); ASSERT_TRUE (waitForSwitchRequest (p)); } },
        { "short block", 17, [] (auto&) {} },
    };

    // Input and output channel counts: stereo, mono in to stereo out, and mono.
    for (const auto& layout : { std::make_pair (2, 2), std::make_pair (1, 2), std::make_pair (1, 1) })
    {
        PondrelTX5148AudioProcessor p;
        p.setPlayConfigDetails (layout.first, layout.second, testSampleRate, testBlockSize);
        p.prepareToPlay (testSampleRate, testBlockSize);

        for (const auto& step : steps)
        {
            SCOPED_TRACE (juce::String (layout.first) + " in, " + juce::String (layout.second) + " out: " + step.what);
            step.before (p);
            // The buffer is made before counting, with as many channels as the wider side; its
            // 1700-sample case is longer than testBlockSize.
            juce::AudioBuffer<float> buffer (juce::jmax (layout.first, layout.second), step.blockLength);
            const auto worst = processBlocksCounted (p, buffer, 6);
            EXPECT_EQ (worst.allocations, 0);
            EXPECT_EQ (worst.locks, 0);
        }
    }
}

TEST (ProcessorRealtime, ParameterChangesOnTheAudioThreadNeverAllocate)
{
    // Host automation arrives on the audio thread, outside processBlock: JUCE stores the value
    // and calls the processor's listener, which is counted here. Band, level and on/off changes
    // neither allocate nor lock. A type change restarts the switch timer: JUCE takes its timer
    // lock and wakes its timer thread (a second, brief mutex), and allocates nothing, also as
    // the first timer start of the process.
    PondrelTX5148AudioProcessor p;
    p.prepareToPlay (testSampleRate, testBlockSize);

    struct Change
    {
        const char* what;
        int index;
        float value;
        int maxLocks;
    };
    const Change changes[] = {
        { "band", ParameterIndex::freqLevel5, 0.8f, 0 },
        { "level", ParameterIndex::level, 0.2f, 0 },
        { "on/off", ParameterIndex::onBypass, 0.0f, 0 },
        { "type, first timer start", ParameterIndex::equalizerType, 1.0f, 2 },
        { "type, timer running", ParameterIndex::equalizerType, 0.5f, 2 },
    };

    for (const auto& change : changes)
    {
        Counts counts;
        std::thread audio ([&] {
            // The parameter value is stored unarmed, so only the listener call below is counted.
            p.getParameters()[change.index]->setValue (change.value);
            allocationCount = lockCount = 0;
            countingArmed = true;
            p.parameterValueChanged (change.index, change.value);
            countingArmed = false;
            counts = { allocationCount, lockCount };
        });
        audio.join();

        SCOPED_TRACE (change.what);
        EXPECT_EQ (counts.allocations, 0);
#if PONDREL_COUNT_LOCKS
        // Type changes may take up to two locks, from the timer restart; the other changes allow
        // none.
        EXPECT_LE (counts.locks, change.maxLocks);
#endif
    }

    // The type changes left the switch timer running; it is stopped so it cannot fire after the
    // test.
    EXPECT_TRUE (p.isTimerRunning());
    p.stopTimer();
}

//==============================================================================
// Blocks on one thread, host automation on another, editor changes, timers and bulk changes on
// the message thread, all at once. Run under ThreadSanitizer to prove the hand-over race-free.
TEST (ProcessorRealtime, ConcurrentChangesWhileProcessing)
{
    PondrelTX5148AudioProcessor p;
    setAudibleValues (p);
    p.prepareToPlay (testSampleRate, 256);

    std::atomic<bool> stop { false };
    std::atomic<bool> outputFinite { true };
    std::atomic<int> blocksProcessed { 0 };
    std::atomic<int> modelSwitches { 0 };

    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        juce::Random random (11);
        // The audio thread notes each change of currentModel it sees between blocks, counted in
        // modelSwitches.
        int lastModel = p.currentModel;
        while (! stop)
        {
            fillWithNoise (buffer, random);
            // Automation that arrives with the block, outside the callback lock.
            if (random.nextInt (4) == 0)
                setValue (p, ParameterIndex::freqLevel1 + random.nextInt (ParameterIndex::numBandsAndLevel), random.nextFloat());

            {
                // Blocks run under the callback lock as the format layer does, while the
                // automation above arrives outside it.
                const juce::ScopedLock lock (p.getCallbackLock());
                p.processBlock (buffer, midi);
            }

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    if (! std::isfinite (buffer.getSample (ch, i)))
                        outputFinite = false;
            if (p.currentModel != lastModel)
            {
                lastModel = p.currentModel;
                ++modelSwitches;
            }
            ++blocksProcessed;
        }
    });

    std::thread automation ([&] {
        juce::Random random (12);
        while (! stop)
        {
            const int index = random.nextInt (ParameterIndex::count);
            // The type parameter only gets 0, 0.5 or 1; every other parameter gets any value in
            // [0, 1).
            setValue (p, index, index == ParameterIndex::equalizerType ? (float) random.nextInt (3) * 0.5f : random.nextFloat());
            std::this_thread::sleep_for (std::chrono::microseconds (300));
        }
    });

    juce::Random random (13);
    // The message thread keeps changing values for 1.5 seconds.
    const auto end = juce::Time::getMillisecondCounter() + 1500;
    int round = 0;
    while (juce::Time::getMillisecondCounter() < end)
    {
        setValue (p, ParameterIndex::freqLevel1 + random.nextInt (ParameterIndex::numBandsAndLevel), random.nextFloat());
        // Every seventh round also changes the type, and every 25th wraps two changes in a bulk
        // change.
        if (++round % 7 == 0)
            setValue (p, ParameterIndex::equalizerType, (float) random.nextInt (3) * 0.5f);

        if (round % 25 == 0)
        {
            // A bulk change as the program, preset and A/B operations make it.
            const ScopedBulkChange bulkChange (p);
            setValue (p, ParameterIndex::onBypass, 1.0f);
            setValue (p, ParameterIndex::freqLevel4, random.nextFloat());
        }

        p.valuesChanged = false;
        // Running the dispatch loop for 3 ms lets the processor's timers fire on this thread
        // between rounds.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (3);
    }

    stop = true;
    audio.join();
    automation.join();

    // More than 100 blocks and at least one model switch show that the threads really overlapped.
    EXPECT_GT (blocksProcessed.load(), 100);
    EXPECT_GT (modelSwitches.load(), 0);
    EXPECT_TRUE (outputFinite);
    p.stopTimer();
}
