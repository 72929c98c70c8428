#pragma once

#include <juce_core/juce_core.h>

// How this platform's path text is divided: which characters separate its parts, and where an
// absolute path's root ends. Read from the text alone, without asking the disk.
namespace PathSyntax
{
// The characters that separate folders in a path on this platform.
const juce::String& separators();

// The number of characters at the start of the path that name its root ("/" on POSIX systems;
// "C:\", "\\server\share" or a lone "\" on Windows), or 0 for a relative path.
int rootLength (const juce::String& path);
}
