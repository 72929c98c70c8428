#pragma once

// Waiting for what a test checks, not for time: the message loop runs until the condition holds,
// and a wait that runs out fails with what was awaited and for how long. The timeouts are far
// above what any machine takes; a condition that needs them points at a fault, not a slow machine.
//
//     ASSERT_TRUE (WaitFor::condition ([&] { return file.existsAsFile(); }, "the preset file"));
//
// For a check that "nothing changed", first wait for a sign that the event was handled (a marker
// that only the handling produces), then compare: a fixed wait can pass before a late effect.

#include "support/MessagePumping.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace WaitFor
{
constexpr int defaultTimeoutMs = 10000;

// Pumps the message loop until the condition holds; a failure naming `what` when the time is up.
inline ::testing::AssertionResult condition (const std::function<bool()>& holds, const std::string& what, int timeoutMs = defaultTimeoutMs)
{
    if (MessagePumping::pumpUntil (holds, timeoutMs))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "waited " << timeoutMs << " ms in vain for " << what;
}
} // namespace WaitFor
