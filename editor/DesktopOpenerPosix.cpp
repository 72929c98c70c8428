/*
 * Searches the desktop for openers and hands them the target; the fallback runs when none is found
 * or starting them fails.
 */
#include "editor/DesktopOpener.h"
#include "editor/DesktopOpenerRun.h"
#include "editor/DesktopOpenerSearch.h"

namespace DesktopOpener
{
void open (const juce::String& target, std::function<void()> whenNothingCouldOpenIt)
{
    const auto openers = DesktopOpenerSearch::findOpeners();

    if (openers.isEmpty() || ! DesktopOpenerRun::start (openers, target, whenNothingCouldOpenIt))
        if (whenNothingCouldOpenIt != nullptr)
            whenNothingCouldOpenIt();
}
}
