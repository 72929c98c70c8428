/*
 * Sends files and URLs to replacements when set, otherwise to JUCE's desktop launch calls.
 */
#include "editor/MovaraDesktopLauncher.h"

namespace MovaraDesktopLauncher
{
namespace
{
// Only ever touched on the message thread.
Launchers& replacements()
{
    static Launchers launchers;
    return launchers;
}
}

void openFile (const juce::File& fileOrFolder)
{
    if (replacements().openFile)
        replacements().openFile (fileOrFolder);
    else
        fileOrFolder.startAsProcess();
}

void openUrl (const juce::URL& url)
{
    if (replacements().openUrl)
        replacements().openUrl (url);
    else
        url.launchInDefaultBrowser();
}

void setLaunchersForTesting (Launchers replacement)
{
    // An empty member restores the desktop launch for that call alone.
    replacements() = std::move (replacement);
}
}
