/*
 * Sends each request to its test replacement when one is set, otherwise to DesktopOpener::open as
 * a path or address string, with the failure handler passed on.
 */
#include "editor/desktop/MovaraDesktopLauncher.h"

#include "editor/desktop/DesktopOpener.h"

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

void openFile (const juce::File& fileOrFolder, FailureHandler whenNothingCouldOpenIt)
{
    // Each kind is checked on its own: a replacement with only openFile set still sends pages to
    // the desktop.
    if (replacements().openFile)
        replacements().openFile (fileOrFolder, std::move (whenNothingCouldOpenIt));
    else
        DesktopOpener::open (fileOrFolder.getFullPathName(), std::move (whenNothingCouldOpenIt));
}

void openUrl (const juce::URL& url, FailureHandler whenNothingCouldOpenIt)
{
    if (replacements().openUrl)
    {
        replacements().openUrl (url, std::move (whenNothingCouldOpenIt));
        return;
    }

    // A bare e-mail address becomes a mail link, as JUCE's own launcher makes it.
    auto address = url.toString (true);

    // A string with an explicit scheme, such as https:, has a ':' and is left as it is.
    if (address.containsChar ('@') && ! address.containsChar (':'))
        address = "mailto:" + address;

    DesktopOpener::open (address, std::move (whenNothingCouldOpenIt));
}

void setLaunchersForTesting (Launchers replacement)
{
    replacements() = std::move (replacement);
}
}
