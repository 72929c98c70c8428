// The Windows judgement of a leftover temporary file. Wine makes no symbolic links or junctions,
// so it is given the attributes Windows reports for them; plain files and folders on disk are
// judged in SaveOnEveryPlatform.
#include "editor/filesystem/SaveTemporaryFileEntriesWindows.h"
#include "editor/filesystem/SaveTemporaryFiles.h"

#include <gtest/gtest.h>

#if JUCE_WINDOWS

namespace
{
// Builds the attribute record Windows reports for an entry, with only its attributes and
// last-write time filled in; every other field stays zero.
WIN32_FILE_ATTRIBUTE_DATA entryOf (DWORD attributes, juce::Time modified)
{
    // The same 100 ns tick conversion from 1601 as setEntryModificationTime: a time of 0 ms, the
    // Unix epoch, becomes 116444736000000000 ticks.
    const auto ticks = (modified.toMilliseconds() + 11644473600000LL) * 10000;
    WIN32_FILE_ATTRIBUTE_DATA entry {};
    entry.dwFileAttributes = attributes;
    entry.ftLastWriteTime = { (DWORD) (ticks & 0xffffffff), (DWORD) (ticks >> 32) };
    return entry;
}
}

TEST (SaveTemporaryFilesWindows, OnlyOldRegularFilesAreLeftovers)
{
    const auto now = juce::Time::getCurrentTime();
    const auto staleAge = juce::RelativeTime::milliseconds (SaveTemporaryFiles::staleAfterMilliseconds);
    // One minute either side of the stale age keeps each case clear of the boundary itself.
    const auto old = now - staleAge - juce::RelativeTime::minutes (1);
    const auto recent = now - staleAge + juce::RelativeTime::minutes (1);

    const struct
    {
        const char* what;
        DWORD attributes;
        juce::Time modified;
        // Whether the entry should be judged a leftover that a save removes.
        bool leftover;
    } cases[] = {
        { "old file", FILE_ATTRIBUTE_ARCHIVE, old, true },
        { "old file, no other attribute", FILE_ATTRIBUTE_NORMAL, old, true },
        { "old hidden read-only file", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY, old, true },
        { "recent file", FILE_ATTRIBUTE_ARCHIVE, recent, false },
        { "file from the future", FILE_ATTRIBUTE_ARCHIVE, now + juce::RelativeTime::hours (1), false },
        { "symbolic link to a file", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_REPARSE_POINT, old, false },
        { "symbolic link to a folder", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT, old, false },
        { "junction", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT, old, false },
        { "folder", FILE_ATTRIBUTE_DIRECTORY, old, false },
        { "device", FILE_ATTRIBUTE_DEVICE, old, false },
    };

    // Every case is judged against the same now, so only its attributes and its time decide the
    // result.
    for (const auto& c : cases)
        EXPECT_EQ (SaveTemporaryFiles::Entries::isStaleRegularFile (entryOf (c.attributes, c.modified), now), c.leftover) << c.what;
}

#endif
