// Many instances under load at once, as in a large session: each processes on its own thread
// with random block sizes while other threads automate parameters and switch programs, and the
// message thread saves, restores and copies states. Runs for PONDREL_SOAK_SECONDS (default 120).

#include "ValidationHostSupport.h"
#include "support/MessagePumping.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

using namespace pondrel::hosting;

namespace
{
constexpr int numInstances = 16;
constexpr int numAutomationThreads = 3;
constexpr int largestBlock = 4096;
constexpr double epochSeconds = 15.0;

double soakSeconds()
{
    if (const char* text = std::getenv ("PONDREL_SOAK_SECONDS"))
        return juce::jmax (1.0, juce::String (text).getDoubleValue());
    return 120.0;
}

struct SoakInstance
{
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    int inputs = 2;
    int outputs = 2;
    // Held by whoever changes parameters, so that a state check sees no change in flight.
    std::mutex changes;
    std::atomic<uint64_t> blocksProcessed { 0 };
    std::atomic<uint64_t> nonFiniteBlocks { 0 };
};

void processUntilStopped (SoakInstance& instance, const std::atomic<bool>& running, int seed)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> buffer (2, largestBlock);
    juce::MidiBuffer midi;

    while (running)
    {
        const int length = 1 + random.nextInt (largestBlock);
        buffer.setSize (2, length, false, false, true);
        buffer.clear();
        for (int channel = 0; channel < instance.inputs; ++channel)
            for (int i = 0; i < length; ++i)
                buffer.setSample (channel, i, random.nextFloat() - 0.5f);

        instance.plugin->processBlock (buffer, midi);

        if (! allFinite (buffer, instance.outputs))
            ++instance.nonFiniteBlocks;
        ++instance.blocksProcessed;
        // Other tests share the machine; a real audio thread sleeps between blocks too.
        std::this_thread::sleep_for (std::chrono::microseconds (200));
    }
}

void automateUntilStopped (std::vector<std::unique_ptr<SoakInstance>>& instances, const std::atomic<bool>& running, int seed)
{
    juce::Random random (seed);
    while (running)
    {
        auto& instance = *instances[(size_t) random.nextInt (numInstances)];
        std::unique_lock<std::mutex> lock (instance.changes, std::try_to_lock);
        if (! lock.owns_lock())
            continue;

        const auto& parameters = instance.plugin->getParameters();
        if (random.nextInt (50) == 0)
            instance.plugin->setCurrentProgram (random.nextInt (12));
        else
            parameters[random.nextInt (parameters.size())]->setValueNotifyingHost (random.nextFloat());

        lock.unlock();
        std::this_thread::sleep_for (std::chrono::microseconds (300));
    }
}

void waitForBlocks (SoakInstance& instance, uint64_t count)
{
    const auto target = instance.blocksProcessed.load() + count;
    while (instance.blocksProcessed.load() < target)
        pumpMessages (2);
}

// Ticks of a 60 Hz timer on this, the host's, message thread: JUCE's host flushes its
// edit-controller queue from a timer of the same rate on the same thread, so once this one has
// ticked n times, that one has had n turns too, however late a loaded machine ran them.
class HostTimerTicks : private juce::Timer
{
public:
    HostTimerTicks() { startTimerHz (60); }
    ~HostTimerTicks() override { stopTimer(); }

    int count() const { return ticks; }

private:
    void timerCallback() override { ++ticks; }

    int ticks = 0;
};

struct StateChecks
{
    int made = 0;
    int mismatched = 0;
    juce::String firstDifference;

    void compare (const juce::MemoryBlock& expected, const juce::MemoryBlock& actual)
    {
        ++made;
        if (expected != actual && mismatched++ == 0)
            firstDifference = describeDifference (expected, actual);
    }
};

// Restores a state saved from `from` into `to` and checks that `to` then saves the same state.
void checkStateCopy (SoakInstance& from, SoakInstance& to, StateChecks& checks)
{
    std::unique_lock<std::mutex> fromLock (from.changes, std::defer_lock), toLock (to.changes, std::defer_lock);
    if (&from == &to)
        fromLock.lock();
    else
        std::lock (fromLock, toLock);

    // Changes already made reach the plug-in late: with the next blocks, and through the host's
    // edit-controller queue, which JUCE's host flushes at 60 Hz on the message thread, and the
    // plug-in's own reports of a program change, which its layer sends from a timer and the
    // host then echoes back. Under a sanitizer on a loaded machine all of these run late: the
    // wait is for many turns of the host's flush (not for a time, which a loaded machine may
    // spend without running this thread at all), then for blocks.
    {
        const HostTimerTicks ticks;
        EXPECT_TRUE (MessagePumping::pumpUntil ([&ticks] { return ticks.count() >= 20; }, 60000)) << "the host's timers stood still";
    }
    waitForBlocks (from, 4);
    waitForBlocks (to, 4);

    const auto saved = saveState (*from.plugin);
    to.plugin->setStateInformation (saved.getData(), (int) saved.getSize());
    waitForBlocks (to, 2);
    checks.compare (saved, saveState (*to.plugin));
}

void prepareForEpoch (SoakInstance& instance, juce::Random& random)
{
    const std::pair<int, int> layouts[] { { 1, 1 }, { 2, 2 }, { 1, 2 } };
    const double sampleRates[] { 44100.0, 48000.0, 96000.0 };

    instance.plugin->releaseResources();
    const auto [inputs, outputs] = layouts[random.nextInt (3)];
    ASSERT_TRUE (instance.plugin->setBusesLayout (makeLayout (inputs, outputs)));
    instance.inputs = inputs;
    instance.outputs = outputs;
    instance.plugin->prepareToPlay (sampleRates[random.nextInt (3)], largestBlock);
}
} // namespace

TEST (Soak, SixteenInstancesUnderAutomationProgramChangesAndStateTraffic)
{
    std::vector<std::unique_ptr<SoakInstance>> instances;
    for (int i = 0; i < numInstances; ++i)
    {
        instances.push_back (std::make_unique<SoakInstance>());
        instances.back()->plugin = loadPondrel();
        ASSERT_NE (instances.back()->plugin, nullptr);
    }

    juce::Random random (5148);
    StateChecks checks;
    const auto totalSeconds = soakSeconds();
    const int epochs = juce::jmax (1, juce::roundToInt (totalSeconds / epochSeconds));
    const auto started = std::chrono::steady_clock::now();

    for (int epoch = 0; epoch < epochs; ++epoch)
    {
        // Layouts and rates change only while stopped, as hosts do it.
        for (auto& instance : instances)
            prepareForEpoch (*instance, random);

        std::atomic<bool> running { true };
        std::vector<std::thread> threads;
        for (int i = 0; i < numInstances; ++i)
            threads.emplace_back (processUntilStopped, std::ref (*instances[(size_t) i]), std::cref (running), 100 * epoch + i);
        for (int i = 0; i < numAutomationThreads; ++i)
            threads.emplace_back (automateUntilStopped, std::ref (instances), std::cref (running), 7000 + 100 * epoch + i);

        const auto epochEnd = started + std::chrono::duration<double> (totalSeconds * (epoch + 1) / epochs);
        while (std::chrono::steady_clock::now() < epochEnd)
        {
            auto& one = *instances[(size_t) random.nextInt (numInstances)];
            auto& other = *instances[(size_t) random.nextInt (numInstances)];

            switch (random.nextInt (3))
            {
                case 0:
                    checkStateCopy (one, one, checks);
                    break;
                case 1:
                    if (&one != &other)
                        checkStateCopy (one, other, checks);
                    break;
                default:
                    one.plugin->setCurrentProgram (random.nextInt (12));
                    break;
            }
            pumpMessages (5);
        }

        running = false;
        for (auto& thread : threads)
            thread.join();
    }

    uint64_t blocks = 0, nonFinite = 0;
    for (auto& instance : instances)
    {
        blocks += instance->blocksProcessed;
        nonFinite += instance->nonFiniteBlocks;
        instance->plugin->releaseResources();
    }
    instances.clear();

    std::printf ("[soak] %.0f s, %d instances: %llu blocks processed, %d state checks, %d mismatched, %llu non-finite blocks\n",
                 totalSeconds, numInstances, (unsigned long long) blocks, checks.made, checks.mismatched,
                 (unsigned long long) nonFinite);

    EXPECT_EQ (nonFinite, 0u);
    EXPECT_GT (checks.made, 0);
    EXPECT_EQ (checks.mismatched, 0) << checks.firstDifference;
}
