#include "editor/presets/AtomicReplace.h"

#if JUCE_WINDOWS

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace AtomicReplace
{
namespace
{
// A program that opened the target without sharing its deletion (an editor, a virus scanner)
// holds off any rename for a moment; a few short tries see it through.
constexpr int attempts = 10;
constexpr DWORD pauseMilliseconds = 50;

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
