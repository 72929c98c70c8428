// Type automation as a Linux VST3 host delivers it: the host's own thread builds and prepares
// the instance (the plug-in's JUCE runs its message thread elsewhere), and the changes arrive
// with the audio blocks on a separate audio thread. Counts the allocations that thread makes
// inside processBlock, and the threads that appear meanwhile.
#include "ValidationHostSupport.h"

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

void waitForThreadNamed (const std::string& name, int timeoutMs)
{
    const auto hasIt = [&name] {
        for (const auto& [id, threadName] : runningThreads())
            if (threadName == name)
                return true;
        return false;
    };

    for (int waited = 0; waited < timeoutMs && ! hasIt(); waited += 20)
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
}

// What the audio thread measured, read by the test's thread after joining it.
struct Measurements
{
    int bandChangeBlock = 0;
    int typeChangeBlock[3] {};
    int switchBlock[3] {};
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

        Measurements result;
        for (const auto value : { 0.8f, 0.3f, 0.6f })
        {
            bandParameter.setValue (value);
            result.bandChangeBlock = juce::jmax (result.bandChangeBlock, countedBlock());
        }

        // The plug-in's message loop starts JUCE's timer thread soon after the timer is readied;
        // the host's, on the test's thread, runs no loop while this script runs. Without the
        // readying there is none until the first type change, which the comparison below shows.
        waitForThreadNamed ("JUCE Timer", 3000);
        const auto threadsBefore = runningThreads();

        int slot = 0;
        for (const auto value : { 0.5f, 1.0f, 0.0f }) // Bass, Wide, Guitar
        {
            typeParameter.setValue (value);
            result.typeChangeBlock[slot] = countedBlock();

            // The switch waits for the plug-in's 50 ms timer, then runs at the next block.
            std::this_thread::sleep_for (std::chrono::milliseconds (150));
            result.switchBlock[slot] = countedBlock();
            for (int i = 0; i < 4; ++i)
                processBlock();
            ++slot;
        }

        // A thread the changes had started is running by now.
        std::this_thread::sleep_for (std::chrono::milliseconds (300));
        result.threadsStarted = threadsMissingFrom (threadsBefore, runningThreads());
        return result;
    }

private:
    void processBlock()
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < blockLength; ++i)
                buffer.setSample (ch, i, 0.1f * (float) std::sin (0.05 * (double) i));

        const juce::ScopedLock lock (plugin.getCallbackLock());
        plugin.processBlock (buffer, midi);
    }

    int countedBlock()
    {
        allocationCount = 0;
        allocationCountArmed = true;
        processBlock();
        allocationCountArmed = false;
        return allocationCount;
    }

    juce::AudioPluginInstance& plugin;
    juce::AudioProcessorParameter& typeParameter;
    juce::AudioProcessorParameter& bandParameter;
    juce::AudioBuffer<float> buffer { 2, blockLength };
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
