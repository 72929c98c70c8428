#include "XdoTool.h"

#include "support/MessagePumping.h"

#include <atomic>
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

Script& Script::click (juce::Point<int> screenPosition, int holdMs)
{
    moveTo (screenPosition);
    wait (50);
    arguments.addArray ({ "mousedown", "1" });
    wait (holdMs);
    arguments.addArray ({ "mouseup", "1" });
    return *this;
}

Script& Script::moveTo (juce::Point<int> screenPosition)
{
    arguments.addArray ({ "mousemove", juce::String (screenPosition.x), juce::String (screenPosition.y) });
    lastPointerPosition = screenPosition;
    return *this;
}

Script& Script::type (const juce::String& text)
{
    arguments.addArray ({ "type", "--delay", "40", text });
    lastPointerPosition.reset();
    return *this;
}

Script& Script::wait (int milliseconds)
{
    arguments.addArray ({ "sleep", seconds (milliseconds) });
    return *this;
}

Script& Script::waitForWindowNamed (const juce::String& pattern)
{
    arguments.addArray ({ "search", "--sync", "--onlyvisible", "--name", pattern });
    return *this;
}

bool Script::run (int timeoutMs) const
{
    juce::StringArray command (program);
    command.addArray (arguments);

    if (lastPointerPosition.has_value())
    {
        const auto end = *lastPointerPosition;

        for (auto point : { end + juce::Point<int> (1, 0), end })
            command.addArray ({ "sleep", seconds (50), "mousemove", juce::String (point.x), juce::String (point.y) });
    }

    juce::ChildProcess process;

    if (! process.start (command, 0))
        return false;

    // A plug-in menu that a click failed to close keeps its loop running inside this program's
    // loop, which then never comes back here: past the time allowed, Escape (to the menu, which
    // has the keyboard focus) ends it, and the script counts as failed.
    std::mutex mutex;
    std::condition_variable done;
    bool returned = false;
    std::atomic<bool> rescued { false };

    std::thread watchdog ([&] {
        std::unique_lock<std::mutex> lock (mutex);

        while (! done.wait_for (lock, std::chrono::milliseconds (timeoutMs + 5000), [&] { return returned; }))
        {
            rescued = true;
            juce::ChildProcess escape;

            if (escape.start (juce::StringArray { program, "key", "Escape" }, 0))
                escape.waitForProcessToFinish (5000);
        }
    });

    const bool finished = MessagePumping::pumpUntil ([&] { return ! process.isRunning(); }, timeoutMs);

    {
        const std::lock_guard<std::mutex> lock (mutex);
        returned = true;
    }

    done.notify_one();
    watchdog.join();

    if (! finished)
    {
        // Waited for as well, so that it is no zombie of this process.
        process.kill();
        process.waitForProcessToFinish (2000);
    }

    return finished && ! rescued && process.getExitCode() == 0;
}
} // namespace XdoTool
