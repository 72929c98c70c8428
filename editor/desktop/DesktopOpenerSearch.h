#pragma once

#include <juce_core/juce_core.h>

// Which programs on this machine can hand a file, folder or address to the desktop.
namespace DesktopOpenerSearch
{
// The programs JUCE's own launcher tries, in its order: the desktop's opener (xdg-open), then
// the system's browser and a few browsers by name (each of them opens files and folders too).
const juce::StringArray& candidateNames();

// The full path of each candidate found in the folders of `searchPath` (a PATH value; empty
// entries, which would mean the working folder, are skipped), in the candidates' order.
juce::StringArray findOpeners (const juce::String& searchPath);

// The same, in the folders of the process's PATH as it is now.
juce::StringArray findOpeners();
}
