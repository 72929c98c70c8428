#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// Makes the entries of a folder (names created, renamed or removed in it) durable. A file renamed
// into place, or a folder just created, survives a power cut only once the folder that holds its
// name has reached the disk as well.
namespace FolderSync
{
// True when the folder's entries are on disk. On POSIX systems the folder is opened and synced;
// Windows cannot sync a folder, and a save's write-through replace already reaches the disk
// there, so this only checks that the folder exists.
bool syncFolder (const juce::File& folder);

// Replaces what syncFolder does, so that tests can make it fail; an empty function restores the
// real sync.
void replaceForTesting (std::function<bool (const juce::File&)> replacement);
}
