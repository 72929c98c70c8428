#include "editor/filesystem/SaveTemporaryFileEntries.h"
#include "editor/filesystem/SaveTemporaryFiles.h"

#if JUCE_WINDOWS

#include "editor/WindowsApi.h"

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

bool isStaleRegularFile (const juce::File& entry, juce::Time now)
{
    // GetFileAttributesEx describes the entry itself: a symbolic link or junction is a reparse
    // point here, whatever it leads to, and is left alone like a link on POSIX systems.
    WIN32_FILE_ATTRIBUTE_DATA info {};

    if (! GetFileAttributesExW (entry.getFullPathName().toWideCharPointer(), GetFileExInfoStandard, &info))
        return false;

    constexpr DWORD notARegularFile = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;

    if ((info.dwFileAttributes & notARegularFile) != 0)
        return false;

    return (now - timeOf (info.ftLastWriteTime)).inMilliseconds() > staleAfterMilliseconds;
}

bool removeEntry (const juce::File& entry)
{
    // DeleteFile removes a symbolic link itself, never the file it points to.
    return DeleteFileW (entry.getFullPathName().toWideCharPointer()) != FALSE;
}
}

#endif
