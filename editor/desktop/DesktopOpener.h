#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// The platform's way of handing a file, folder or address to the desktop. The target is passed
// as a single plain argument: nothing reads it as a command line or as shell code.
namespace DesktopOpener
{
// Opens `target` (a full path or an address). When nothing could open it, `whenNothingCouldOpenIt`
// (which may be empty) runs on the message thread: at once, or later when the opener reports
// back. Call on the message thread.
void open (const juce::String& target, std::function<void()> whenNothingCouldOpenIt);
}
