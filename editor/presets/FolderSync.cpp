#include "editor/presets/FolderSync.h"

#if ! JUCE_WINDOWS
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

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

bool syncOnDisk (const juce::File& folder)
{
#if JUCE_WINDOWS
    juce::ignoreUnused (folder);
    return true;
#else
    const int descriptor = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

    if (descriptor == -1)
        return false;

    int result = 0;

    do
        result = ::fsync (descriptor);
    while (result == -1 && errno == EINTR);

    // EINVAL: this file system cannot sync a folder at all. Nothing more durable can be had
    // there, and refusing every save into such a folder would help nobody.
    const bool synced = result == 0 || errno == EINVAL;
    ::close (descriptor);
    return synced;
#endif
}
}

bool syncFolder (const juce::File& folder)
{
    std::function<bool (const juce::File&)> sync;

    {
        const juce::SpinLock::ScopedLockType sl (replacement().lock);
        sync = replacement().sync;
    }

    return sync != nullptr ? sync (folder) : syncOnDisk (folder);
}

void replaceForTesting (std::function<bool (const juce::File&)> sync)
{
    const juce::SpinLock::ScopedLockType sl (replacement().lock);
    replacement().sync = std::move (sync);
}
}
