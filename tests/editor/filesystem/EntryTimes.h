#pragma once

// Sets a folder entry's own modification time: JUCE's setter follows links on POSIX systems and
// cannot open a folder on Windows, so it would leave a link or a folder as it was.

#include <juce_core/juce_core.h>

#if JUCE_WINDOWS
#include "editor/WindowsApi.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#endif

// True once the entry (a file, a folder, or a link itself) carries the time.
inline bool setEntryModificationTime (const juce::File& entry, juce::Time time)
{
    const auto ms = time.toMilliseconds();

#if JUCE_WINDOWS
    // FILETIME counts 100 ns steps from 1601.
    const auto ticks = (ms + 11644473600000LL) * 10000;
    const FILETIME when { (DWORD) (ticks & 0xffffffff), (DWORD) (ticks >> 32) };
    const auto handle = CreateFileW (entry.getFullPathName().toWideCharPointer(), FILE_WRITE_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);

    if (handle == INVALID_HANDLE_VALUE)
        return false;

    const auto set = SetFileTime (handle, nullptr, nullptr, &when) != FALSE;
    CloseHandle (handle);
    return set;
#else
    const timespec when { (time_t) (ms / 1000), (long) (ms % 1000) * 1000000 };
    const timespec times[2] { when, when };
    return ::utimensat (AT_FDCWD, entry.getFullPathName().toRawUTF8(), times, AT_SYMLINK_NOFOLLOW) == 0;
#endif
}
