#include "editor/filesystem/AtomicReplace.h"

#if JUCE_WINDOWS

#include "editor/WindowsApi.h"

namespace AtomicReplace
{
namespace
{
// A program that opened the target without sharing its deletion (an editor, a virus scanner;
// under Wine any reader at all) holds off any rename while it has the file open; short tries
// over some 400 ms find it closed.
constexpr int attempts = 40;
constexpr DWORD pauseMilliseconds = 10;

bool isPassingLock (DWORD error)
{
    return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}
}

// Not JUCE's replace: it uses ReplaceFile, which readers on Wine were seen to catch half
// written. MoveFileEx renames in one step, and with MOVEFILE_WRITE_THROUGH returns only once
// the rename has reached the disk.
bool replaceTargetWithTemporary (const juce::TemporaryFile& temporary)
{
    const auto source = temporary.getFile().getFullPathName();
    const auto target = temporary.getTargetFile().getFullPathName();

    for (int attempt = 1;; ++attempt)
    {
        if (MoveFileExW (source.toWideCharPointer(), target.toWideCharPointer(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;

        if (attempt == attempts || ! isPassingLock (GetLastError()))
            return false;

        Sleep (pauseMilliseconds);
    }
}
}

#endif
