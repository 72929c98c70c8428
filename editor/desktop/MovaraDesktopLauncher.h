#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// Hands folders, documents and web pages to the desktop (file manager, PDF viewer, browser).
// Nothing waits for the program it starts; when no program could open what was asked for, the
// caller hears of it, so that the user is not left with a click that did nothing. Tests replace
// the launcher so that nothing is started on the machine that runs them.
namespace MovaraDesktopLauncher
{
// Called on the message thread when no program could open the file, folder or page. It can
// come some time after the call that started the opener (when the opener gives up), so it must
// check that whatever it reports to still exists.
using FailureHandler = std::function<void()>;

// Opens a folder or a document with the program the desktop associates with it.
void openFile (const juce::File& fileOrFolder, FailureHandler whenNothingCouldOpenIt);
// Opens the page in the default web browser.
void openUrl (const juce::URL& url, FailureHandler whenNothingCouldOpenIt);

struct Launchers
{
    std::function<void (const juce::File&, FailureHandler)> openFile;
    std::function<void (const juce::URL&, FailureHandler)> openUrl;
};

// Replaces both launchers; empty functions restore the desktop's own. For tests.
void setLaunchersForTesting (Launchers replacement);
}
