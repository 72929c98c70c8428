#include "editor/filesystem/AtomicReplaceWindows.h"
#include "editor/filesystem/AtomicReplace.h"

#if JUCE_WINDOWS

#include "editor/WindowsApi.h"

namespace AtomicReplace
{
namespace Windows
{
namespace
{
// A program that opened the target without sharing its deletion (an editor, a virus scanner;
// under Wine any reader at all) holds off any rename while it has the file open; short tries
// over some 400 ms find it closed.
constexpr int attempts = 40;
constexpr DWORD pauseMilliseconds = 10;
}

Failure classify (unsigned long renameError, const juce::File& target)
{
    if (renameError == ERROR_SHARING_VIOLATION || renameError == ERROR_LOCK_VIOLATION)
        return Failure::held;

    if (renameError != ERROR_ACCESS_DENIED)
        return Failure::lasting;

    const auto attributes = GetFileAttributesW (target.getFullPathName().toWideCharPointer());

    // No target to hold: the folder itself refused the new entry.
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0)
        return Failure::lasting;

    // Otherwise a program holds the target open: Windows answers so for a reader that does not
    // share deletion, Wine for any reader. Nothing that opens the target asks more closely: a
    // handle for deletion, however brief, would turn away every reader that does not share
    // deletion. An access list that forbids the change looks the same, and fails once the
    // tries run out.
    return Failure::held;
}

Outcome replace (const juce::File& source, const juce::File& target)
{
    const auto sourcePath = source.getFullPathName();
    const auto targetPath = target.getFullPathName();

    for (int attempt = 1;; ++attempt)
    {
        if (MoveFileExW (sourcePath.toWideCharPointer(), targetPath.toWideCharPointer(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return { true, attempt };

        const auto error = GetLastError();

        if (attempt == attempts || classify (error, target) == Failure::lasting)
            return { false, attempt };

        Sleep (pauseMilliseconds);
    }
}
} // namespace Windows

// Not JUCE's replace: it uses ReplaceFile, which readers on Wine were seen to catch half
// written. MoveFileEx renames in one step, and with MOVEFILE_WRITE_THROUGH returns only once
// the rename has reached the disk.
bool replaceTargetWithTemporary (const juce::TemporaryFile& temporary)
{
    return Windows::replace (temporary.getFile(), temporary.getTargetFile()).replaced;
}
} // namespace AtomicReplace

#endif
