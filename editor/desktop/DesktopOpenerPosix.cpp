/*
 * Looks up the desktop's openers and hands the target to them in the background.
 */
#include "editor/desktop/DesktopOpener.h"
#include "editor/desktop/DesktopOpenerRun.h"
#include "editor/desktop/DesktopOpenerSearch.h"

namespace DesktopOpener
{
void open (const juce::String& target, std::function<void()> whenNothingCouldOpenIt)
{
    const auto openers = DesktopOpenerSearch::findOpeners();

    // Fails at once when no opener was found or none could be started.
    if (openers.isEmpty() || ! DesktopOpenerRun::start (openers, target, whenNothingCouldOpenIt))
        if (whenNothingCouldOpenIt != nullptr)
            whenNothingCouldOpenIt();
}
}
