#pragma once

#include <juce_core/juce_core.h>

// Puts a temporary file in its target's place in one step, so that anyone opening the target at
// any moment finds either the older file or the new one, never a mix or nothing.
namespace AtomicReplace
{
// Renames the temporary file (which must sit in the target's folder) over its target; a link at
// the target is replaced, the file it pointed to stays as it was. On Windows the call returns
// once the rename is on disk. False when the target could not be replaced; the temporary file
// is then left for its owner to remove.
bool replaceTargetWithTemporary (const juce::TemporaryFile& temporary);
}
