// Type automation as a Linux VST3 host delivers it: the host's own thread builds and prepares
// the instance (the plug-in's JUCE runs its message thread elsewhere), and the changes arrive
// with the audio blocks on a separate audio thread. Counts the allocations that thread makes
// inside processBlock, and the threads that appear meanwhile.
#include "ValidationHostSupport.h"
#include "support/ConditionWait.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <dirent.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
// The sanitizers own malloc; only the threads are checked there.
#define PONDREL_COUNT_ALLOCATIONS 0
#else
#define PONDREL_COUNT_ALLOCATIONS 1
#endif

//==============================================================================
// Every allocation in the process goes through malloc and its kin, the plug-in's and its JUCE's
// too (operator new included), so they are counted here, for the armed thread only.
namespace
{
thread_local bool allocationCountArmed = false;
thread_local int allocationCount = 0;

inline void countAllocation()
{
    if (allocationCountArmed)
        ++allocationCount;
}
} // namespace

#if PONDREL_COUNT_ALLOCATIONS
extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);

    void* malloc (size_t size)
    {
        countAllocation();
        return __libc_malloc (size);
    }

    void* calloc (size_t count, size_t size)
    {
        countAllocation();
        return __libc_calloc (count, size);
    }

    void* realloc (void* pointer, size_t size)
    {
        countAllocation();
        return __libc_realloc (pointer, size);
    }

    void* aligned_alloc (size_t alignment, size_t size)
    {
        countAllocation();
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, size_t alignment, size_t size)
    {
        countAllocation();
        if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
            return EINVAL;
        *result = __libc_memalign (alignment, size);
        return *result != nullptr ? 0 : ENOMEM;
    }
}
#endif

namespace
{
constexpr double sampleRateHz = 48000.0;
constexpr int blockLength = 512;

// The process's threads by id, with their names.
std::map<std::string, std::string> runningThreads()
{
    std::map<std::string, std::string> threads;
    if (auto* folder = opendir ("/proc/self/task"))
    {
        while (auto* entry = readdir (folder))
        {
            const std::string id = entry->d_name;
            if (id == "." || id == "..")
                continue;
            std::ifstream comm ("/proc/self/task/" + id + "/comm");
            std::string name;
            std::getline (comm, name);
            threads[id] = name;
        }
        closedir (folder);
    }
    return threads;
}

std::string threadsMissingFrom (const std::map<std::string, std::string>& before,
                                const std::map<std::string, std::string>& after)
{
    std::string added;
    for (const auto& [id, name] : after)
        if (before.count (id) == 0)
            added += (added.empty() ? "" : ", ") + name;
    return added;
}

bool hasThreadNamed (const std::string& name)
{
    for (const auto& [id, threadName] : runningThreads())
        if (threadName == name)
            return true;
    return false;
}

// Every block plays the same input, so once the filters have settled each block's output
// equals the one before, to rounding; a voicing switch (the incoming model starts from rest
// and is faded in) moves it far more.
constexpr float settledChange = 1.0e-6f;
constexpr float switchChange = 1.0e-4f;

// What the audio thread measured, read by the test's thread after joining it.
struct Measurements
{
    int bandChangeBlock = 0;
    int typeChangeBlock[3] {};
    // The most that any block from the one after the change up to the one carrying out the
    // switch allocated; the switch is seen as the output moving.
    int switchBlock[3] {};
    bool switched[3] {};
    bool settled = true;
    std::string threadsStarted;
};

class AudioThreadScript
{
public:
    AudioThreadScript (juce::AudioPluginInstance& pluginToRun, juce::AudioProcessorParameter& type,
                       juce::AudioProcessorParameter& band)
        : plugin (pluginToRun), typeParameter (type), bandParameter (band)
    {
    }

    Measurements run()
    {
        // Warm-up: whatever the first blocks on a thread make once is not what is measured.
        for (int i = 0; i < 8; ++i)
            processBlock();

        // Band 3 ends at full boost, where the voicings differ most, so that each switch shows.
        Measurements result;
        for (const auto value : { 0.8f, 0.3f, 1.0f })
        {
            bandParameter.setValue (value);
            result.bandChangeBlock = juce::jmax (result.bandChangeBlock, countedBlock());
        }

        // The plug-in's message loop starts JUCE's timer thread soon after the timer is readied;
        // the host's, on the test's thread, runs no loop while this script runs. Without the
        // readying there is none until the first type change, which the comparison below shows.
        ConditionWait::until ([] { return hasThreadNamed ("JUCE Timer"); }, std::chrono::seconds (10), std::chrono::milliseconds (20));
        const auto threadsBefore = runningThreads();

        int slot = 0;
        for (const auto value : { 0.5f, 1.0f, 0.0f }) // Bass, Wide, Guitar
        {
            result.settled = result.settled && settle();
            typeParameter.setValue (value);
            result.typeChangeBlock[slot] = countedBlock();

            // The switch waits for the plug-in's 50 ms timer, then runs at the next block: blocks
            // go on, as a host's do, until the output shows it.
            auto& most = result.switchBlock[slot];
            result.switched[slot] = ConditionWait::until ([this, &most] {
                most = juce::jmax (most, countedBlock());
                return lastChange >= switchChange;
            },
                                                          std::chrono::seconds (20));
            ++slot;
        }

        // The switches were made once the plug-in's timer had fired on its thread: a thread that
        // the changes started is running by now.
        result.threadsStarted = threadsMissingFrom (threadsBefore, runningThreads());
        return result;
    }

private:
    void processBlock()
    {
        playBlock();
        compareWithPrevious();
    }

    void playBlock()
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < blockLength; ++i)
                buffer.setSample (ch, i, 0.1f * (float) std::sin (0.05 * (double) i));

        const juce::ScopedLock lock (plugin.getCallbackLock());
        plugin.processBlock (buffer, midi);
    }

    void compareWithPrevious()
    {
        lastChange = 0.0f;
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < blockLength; ++i)
                lastChange = juce::jmax (lastChange, std::abs (buffer.getSample (ch, i) - previous.getSample (ch, i)));
        previous.makeCopyOf (buffer, true);
    }

    // Plays blocks until the output stands still (the last switch's fade and the filters' ring
    // are over), so that the next switch shows; false when it never does.
    bool settle()
    {
        for (int i = 0; i < 4000; ++i)
        {
            processBlock();
            if (lastChange < settledChange)
                return true;
        }
        return false;
    }

    int countedBlock()
    {
        allocationCount = 0;
        allocationCountArmed = true;
        playBlock();
        allocationCountArmed = false;
        compareWithPrevious();
        return allocationCount;
    }

    juce::AudioPluginInstance& plugin;
    juce::AudioProcessorParameter& typeParameter;
    juce::AudioProcessorParameter& bandParameter;
    juce::AudioBuffer<float> buffer { 2, blockLength };
    juce::AudioBuffer<float> previous { 2, blockLength };
    float lastChange = 0.0f;
    juce::MidiBuffer midi;
};
} // namespace

TEST (HostRealtime, TypeAutomationWithTheBlockAllocatesNoMoreThanABandChangeAndStartsNoThread)
{
    // Built and prepared here, on the test's thread, which the plug-in's JUCE does not run
    // its message loop on.
    auto plugin = pondrel::hosting::loadPondrel();
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (sampleRateHz, blockLength);

    auto* type = pondrel::hosting::findParameter (*plugin, "equalizerType");
    auto* band = pondrel::hosting::findParameter (*plugin, "freqLevel3");
    ASSERT_NE (type, nullptr);
    ASSERT_NE (band, nullptr);

    AudioThreadScript script (*plugin, *type, *band);
    Measurements measured;
    std::thread audioThread ([&] { measured = script.run(); });
    audioThread.join();

    ASSERT_TRUE (measured.settled) << "the output never settled between the switches";
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE (measured.switched[i]) << "type change " << i + 1 << " never reached the audio";
    EXPECT_EQ (measured.threadsStarted, "") << "threads started while type automation was processed";

#if PONDREL_COUNT_ALLOCATIONS
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE ("type change " + std::to_string (i + 1));
        EXPECT_LE (measured.typeChangeBlock[i], measured.bandChangeBlock) << "in the block delivering the change";
        EXPECT_LE (measured.switchBlock[i], measured.bandChangeBlock) << "in the block carrying out the switch";
    }
#endif

    plugin->releaseResources();
}
