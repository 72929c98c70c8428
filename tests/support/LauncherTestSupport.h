#pragma once

// For the tests of the desktop launcher, in the unit tests and in the host tests alike: openers
// that stand in for the desktop's (small shell scripts in a folder of the test's own, which PATH
// is pointed at, so nothing real is opened on this machine) and a check that no child process
// was left unreaped. Needs nothing but juce_core.

#include <juce_core/juce_core.h>

#include <unistd.h>

namespace LauncherTestSupport
{
// Writes an executable opener script that runs `before`, notes what it was given (its first
// argument, one line each time) in `log` and ends with `exitCode`.
inline void writeStandInOpener (const juce::File& script, const juce::File& log, int exitCode, const juce::String& before = {})
{
    // Unix line ends: JUCE writes "\r\n" by default, and "/bin/sh\r" is no interpreter.
    script.replaceWithText ("#!/bin/sh\n" + (before.isEmpty() ? juce::String() : before + "\n") + "printf '%s\\n' \"$1\" >> '"
                                + log.getFullPathName() + "'\nexit " + juce::String (exitCode) + "\n",
                            false, false, "\n");
    script.setExecutePermission (true);
}

// Children of this process that have ended and were never waited for.
inline int zombieChildren()
{
    int zombies = 0;

    for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc"), false, "*", juce::File::findDirectories))
    {
        // "pid (name) state ppid ...": the name may hold spaces and brackets, so read after the last ")".
        const auto stat = entry.getFile().getChildFile ("stat").loadFileAsString();
        const auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false).trim(), " ", {});

        if (fields.size() >= 2 && fields[0] == "Z" && fields[1].getIntValue() == (int) getpid())
            ++zombies;
    }

    return zombies;
}
} // namespace LauncherTestSupport
