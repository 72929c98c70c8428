#include "XdoTool.h"

#include "support/MessagePumping.h"
#include "support/SpawnedProgram.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace XdoTool
{
namespace
{
const char* const program = "/usr/bin/xdotool";

juce::String seconds (int milliseconds)
{
    return juce::String (milliseconds / 1000.0, 3);
}
} // namespace

bool isAvailable()
{
    return juce::File (program).existsAsFile();
}

juce::StringArray& Script::gestures()
{
    if (steps.empty() || steps.back().windowPattern.isNotEmpty() || steps.back().action != nullptr)
        steps.push_back ({});

    return steps.back().arguments;
}

Script& Script::click (juce::Point<int> screenPosition, int holdMs)
{
    return click (screenPosition, holdMs, nullptr);
}

Script& Script::click (juce::Point<int> screenPosition, int holdMs, std::function<void()> atRelease)
{
    moveTo (screenPosition);
    wait (50);
    gestures().addArray ({ "mousedown", "1" });
    wait (holdMs);
    gestures().addArray ({ "mouseup", "1" });

    if (atRelease != nullptr)
        then (std::move (atRelease));

    // The hand that clicked moves on a little.
    for (auto point : { screenPosition + juce::Point<int> (1, 0), screenPosition })
    {
        wait (50);
        moveTo (point);
    }

    return *this;
}

Script& Script::moveTo (juce::Point<int> screenPosition)
{
    gestures().addArray ({ "mousemove", juce::String (screenPosition.x), juce::String (screenPosition.y) });
    return *this;
}

Script& Script::type (const juce::String& text)
{
    // xdotool reads every argument after "type" as text: what follows runs as xdotool of its own.
    gestures().addArray ({ "type", "--delay", "40", text });
    steps.push_back ({});
    return *this;
}

Script& Script::wait (int milliseconds)
{
    gestures().addArray ({ "sleep", seconds (milliseconds) });
    return *this;
}

Script& Script::waitForWindowNamed (const juce::String& pattern)
{
    steps.push_back ({ {}, pattern, nullptr });
    return *this;
}

Script& Script::then (std::function<void()> action)
{
    steps.push_back ({ {}, {}, std::move (action) });
    return *this;
}

bool Script::play (juce::uint32 deadline) const
{
    const auto runBefore = [deadline] (const juce::StringArray& arguments) {
        juce::StringArray command (program);
        command.addArray (arguments);
        const auto now = juce::Time::getMillisecondCounter();
        return now < deadline && SpawnedProgram::run (command, (int) (deadline - now)) == 0;
    };

    for (const auto& step : steps)
    {
        if (step.action != nullptr)
        {
            step.action();
            continue;
        }

        if (step.windowPattern.isEmpty())
        {
            if (! step.arguments.isEmpty() && ! runBefore (step.arguments))
                return false;

            continue;
        }

        // While the window is not there, the pointer moves a pixel and back about once a
        // second: a click still queued unread in the plug-in (see run()) is then read.
        for (int look = 1; ! runBefore ({ "search", "--onlyvisible", "--name", step.windowPattern }); ++look)
        {
            if (juce::Time::getMillisecondCounter() >= deadline)
                return false;

            if (look % 10 == 0)
                runBefore ({ "mousemove_relative", "1", "0", "sleep", seconds (50), "mousemove_relative", "--", "-1", "0" });

            juce::Thread::sleep (100);
        }
    }

    return true;
}

bool Script::run (int timeoutMs) const
{
    // The steps play on a thread of their own, while this one keeps the messages going. A
    // plug-in menu that a click failed to close keeps its loop running inside this thread's
    // loop, which then never comes back: a while after the script is done, Escape (to the menu,
    // which has the keyboard focus) ends it, and the script counts as failed. A script that
    // failed may have left a click that the plug-in reads only now, opening a menu late, so
    // the messages go on a little longer under the same watch.
    std::mutex mutex;
    std::condition_variable returnedFromLoop;
    bool returned = false, played = false, rescued = false;
    std::atomic<bool> done { false };

    std::thread player ([&] {
        played = play (juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs);
        done = true;

        std::unique_lock<std::mutex> lock (mutex);

        while (! returnedFromLoop.wait_for (lock, std::chrono::seconds (5), [&] { return returned; }))
        {
            rescued = true;
            lock.unlock();
            SpawnedProgram::run ({ program, "key", "Escape" }, 5000);
            lock.lock();
        }
    });

    MessagePumping::pumpUntil ([&] { return done.load(); }, timeoutMs + 5000);

    // `played` is the player's to write until `done` says it is set.
    if (! done.load() || ! played)
        MessagePumping::pump (2000);

    {
        const std::lock_guard<std::mutex> lock (mutex);
        returned = true;
    }

    returnedFromLoop.notify_one();
    player.join();
    return played && ! rescued;
}
} // namespace XdoTool
