#include "editor/filesystem/SaveTemporaryFileEntries.h"
#include "editor/filesystem/SaveTemporaryFileEntriesWindows.h"
#include "editor/filesystem/SaveTemporaryFiles.h"

#if JUCE_WINDOWS

namespace SaveTemporaryFiles::Entries
{
namespace
{
// FILETIME counts 100 ns steps from 1601; juce::Time counts milliseconds from 1970.
juce::Time timeOf (const FILETIME& fileTime)
{
    constexpr juce::int64 millisecondsFrom1601To1970 = 11644473600000LL;
    const auto ticks = ((juce::int64) fileTime.dwHighDateTime << 32) | (juce::int64) fileTime.dwLowDateTime;
    return juce::Time (ticks / 10000 - millisecondsFrom1601To1970);
}
}

bool isStaleRegularFile (const WIN32_FILE_ATTRIBUTE_DATA& entry, juce::Time now)
{
    constexpr DWORD notARegularFile = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;

    if ((entry.dwFileAttributes & notARegularFile) != 0)
        return false;

    return (now - timeOf (entry.ftLastWriteTime)).inMilliseconds() > staleAfterMilliseconds;
}

bool isStaleRegularFile (const juce::File& entry, juce::Time now)
{
    // GetFileAttributesEx describes the entry itself, never what a link leads to.
    WIN32_FILE_ATTRIBUTE_DATA info {};

    return GetFileAttributesExW (entry.getFullPathName().toWideCharPointer(), GetFileExInfoStandard, &info)
           && isStaleRegularFile (info, now);
}

bool removeEntry (const juce::File& entry)
{
    // DeleteFile removes a symbolic link itself, never the file it points to.
    return DeleteFileW (entry.getFullPathName().toWideCharPointer()) != FALSE;
}
}

#endif
