#pragma once

#include <juce_core/juce_core.h>

// How one folder entry is judged and removed, in the platform's own terms: a link (or any
// other kind of redirection the file system has) is never followed.
namespace SaveTemporaryFiles::Entries
{
// True when the entry itself is a regular file last modified more than staleAfterMilliseconds
// before now. A time in the future counts as fresh.
bool isStaleRegularFile (const juce::File& entry, juce::Time now);

// Removes the entry's name; should it have become a link, the link goes and its target stays.
bool removeEntry (const juce::File& entry);
}
