#pragma once

// Waiting for a condition on a thread that runs no message loop (an audio thread of a test, a
// watcher): the condition is looked at again and again, with a short pause between looks, until
// it holds or the time is up. A look may also do the work that brings the condition about
// (play one more block), so that the work goes on for exactly as long as the wait.

#include <chrono>
#include <functional>
#include <thread>

namespace ConditionWait
{
// True once `look` returned true; false when it still did not after the timeout.
inline bool until (const std::function<bool()>& look, std::chrono::milliseconds timeout,
                   std::chrono::milliseconds pause = std::chrono::milliseconds (2))
{
    const auto end = std::chrono::steady_clock::now() + timeout;

    while (! look())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;

        std::this_thread::sleep_for (pause);
    }

    return true;
}
} // namespace ConditionWait
