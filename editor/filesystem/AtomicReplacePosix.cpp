#include "editor/filesystem/AtomicReplace.h"

namespace AtomicReplace
{
// JUCE renames over the target with rename(2), which POSIX makes atomic for every reader.
bool replaceTargetWithTemporary (const juce::TemporaryFile& temporary)
{
    return temporary.overwriteTargetFileWithTemporary();
}
}
