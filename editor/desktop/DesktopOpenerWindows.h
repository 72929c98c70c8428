#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// The Windows opener's hand-over to the shell, open to tests: the shell call runs on a thread
// of its own, so that a slow viewer start or an offline network folder never holds up the host.
namespace DesktopOpener::Windows
{
// Hands the target to the shell; true when something took it. Runs on the launch's own thread.
using Shell = std::function<bool (const juce::String& target)>;

// Replaces ShellExecuteEx for launches started from now on; an empty function restores it.
// Call on the message thread. For tests.
void replaceShellForTesting (Shell shell);

// Launches whose outcome has not reached the message thread yet. For tests.
int numPending();
}
