#include "editor/filesystem/FolderSyncOnDisk.h"

#if JUCE_WINDOWS

namespace FolderSyncOnDisk
{
// Windows has no sync for a folder's entries. NTFS journals its metadata, and a save replaces
// its target with MoveFileEx's MOVEFILE_WRITE_THROUGH, which returns only once the rename is on
// disk; a folder the save creates is recorded by the same journal. So once the file's data is
// flushed and the replace has returned, the save is as durable as Windows can make it.
bool syncFolder (const juce::File& folder)
{
    return folder.isDirectory();
}
}

#endif
