#pragma once

#include <juce_core/juce_core.h>

// What the file system says about a path, in the platform's own terms. Links (and on Windows
// junctions) are followed here, as opening the path would follow them.
namespace FileSystemLookups
{
// The fully resolved path of an existing file or folder: every link resolved, in the spelling
// the file system keeps. Empty when it does not exist or cannot be looked at.
juce::String realPathOfExisting (const juce::File& file);

// True when the path leads to a regular file: not a folder, device, pipe or socket, which must
// never be opened as a preset or settings file (a pipe would block, a device might never end).
bool isRegularFile (const juce::File& file);
}
