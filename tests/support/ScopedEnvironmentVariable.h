#pragma once

// An environment variable set for a test's lifetime, then put back as it was (or unset again,
// when it was not set before). Needs nothing but juce_core, so both the unit tests and the host
// tests can include it.

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <optional>

struct ScopedEnvironmentVariable
{
    ScopedEnvironmentVariable (const char* nameToUse, const juce::String& value)
        : name (nameToUse)
    {
        if (const char* old = std::getenv (name))
            previous = juce::String::fromUTF8 (old);

        setenv (name, value.toRawUTF8(), 1);
    }

    ~ScopedEnvironmentVariable()
    {
        if (previous.has_value())
            setenv (name, previous->toRawUTF8(), 1);
        else
            unsetenv (name);
    }

    const char* name;
    std::optional<juce::String> previous;
};
