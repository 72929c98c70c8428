#pragma once

#include <juce_core/juce_core.h>

// The temporary files that a preset save writes before renaming them over the target. A save
// that crashes between the write and the rename leaves one behind; later saves into the same
// folder remove it once it is old enough that no running save can still own it.
namespace SaveTemporaryFiles
{
// Hidden and without the preset extension, so that nothing that lists presets shows them.
constexpr const char* namePrefix = ".saving-";

// A save writes, syncs and renames its temporary file within seconds; ten minutes leaves room
// for a slow network folder and still clears a crashed save's leftover on a later save.
constexpr juce::int64 staleAfterMilliseconds = 10 * 60 * 1000;

// A fresh temporary name: the prefix and 64 random bits as 16 lower-case hex digits. Short,
// because every name the file system takes for the preset itself must leave room for it.
juce::String newName();

// True for names of exactly the form newName() makes. Anything else that starts with the prefix
// (a preset the user called ".saving-Lead.mtxp", a note of theirs) is the user's and never a
// leftover.
bool isTemporaryName (const juce::String& fileName);

// Removes the folder's own temporary files (not those in its subfolders) last modified more
// than staleAfterMilliseconds before now. Only regular files are removed: a folder or a link
// of that name, and whatever a link points to, are left alone. Failures are ignored: a file
// that stays is tried again by the next save.
void removeStale (const juce::File& folder, juce::Time now = juce::Time::getCurrentTime());
}
