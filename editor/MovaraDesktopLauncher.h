#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// Hands folders, documents and web pages to the desktop (file manager, PDF viewer, browser).
// Neither call waits for the program it starts, and failures are not reported: there is
// nothing the plug-in could do about them. Tests replace the launcher so that nothing is
// started on the machine that runs them.
namespace MovaraDesktopLauncher
{
// Opens a folder or a document with the program the desktop associates with it.
void openFile (const juce::File& fileOrFolder);
// Opens the page in the default web browser.
void openUrl (const juce::URL& url);

struct Launchers
{
    std::function<void (const juce::File&)> openFile;
    std::function<void (const juce::URL&)> openUrl;
};

// Replaces both launchers; empty functions restore the desktop's own. For tests.
void setLaunchersForTesting (Launchers replacement);
}
