#pragma once

// Waiting on the message loop, for tests whose timers, posted clicks and windows only move while
// it runs. It needs nothing but juce_events, so both the unit tests (built with the plug-in's
// code) and the host tests (with their own copy of JUCE) can include it.

#include <juce_events/juce_events.h>

#include <functional>

namespace MessagePumping
{
// Runs the message loop for a while, so that timers fire and posted messages arrive.
inline void pump (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

// Pumps until the condition holds or the time is up; returns the condition's last value.
inline bool pumpUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        pump (20);
    }

    return true;
}
} // namespace MessagePumping
