#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// Runs openers on a file, folder or address without leaving a process behind and without
// blocking the message thread while a viewer stays open.
//
// A short-lived shell is started and waited for; it leaves a background shell that is no child
// of this process (the system reaps it), which tries the openers in turn until one succeeds and
// writes the outcome into a pipe. A timer on the message thread reads the pipe and calls the
// failure handler when every opener failed. The target reaches the openers as a plain argument:
// no shell ever reads it as code. Nothing the host holds open is inherited: the openers get
// only standard input, output and error, pointed at /dev/null.
namespace DesktopOpenerRun
{
// Starts trying `openers` (full paths) on `target`. Returns false when nothing could be
// started; otherwise `whenAllFailed` runs later on the message thread if every opener fails.
// Call on the message thread.
bool start (const juce::StringArray& openers, const juce::String& target, std::function<void()> whenAllFailed);

// Launches whose outcome has not arrived yet. For tests.
int numPending();
}
