#include "editor/filesystem/FolderSyncOnDisk.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace FolderSyncOnDisk
{
bool syncFolder (const juce::File& folder)
{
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
}
}
