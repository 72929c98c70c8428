/*
 * Sends each folder sync to a function that tests installed or, when none is set, to the
 * platform's own sync; a spin lock guards that function.
 */
#include "editor/filesystem/FolderSync.h"

#include "editor/filesystem/FolderSyncOnDisk.h"

namespace FolderSync
{
namespace
{
struct Replacement
{
    juce::SpinLock lock;
    std::function<bool (const juce::File&)> sync;
};

Replacement& replacement()
{
    static Replacement instance;
    return instance;
}
}

bool syncFolder (const juce::File& folder)
{
    std::function<bool (const juce::File&)> sync;

    {
        const juce::SpinLock::ScopedLockType sl (replacement().lock);
        // The function is copied under the lock and called only after the lock is released, so a
        // long sync never holds it.
        sync = replacement().sync;
    }

    return sync != nullptr ? sync (folder) : FolderSyncOnDisk::syncFolder (folder);
}

void replaceForTesting (std::function<bool (const juce::File&)> sync)
{
    const juce::SpinLock::ScopedLockType sl (replacement().lock);
    replacement().sync = std::move (sync);
}
}
