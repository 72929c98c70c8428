#include "editor/filesystem/SaveTemporaryFileEntries.h"
#include "editor/filesystem/SaveTemporaryFiles.h"

#include <sys/stat.h>
#include <unistd.h>

namespace SaveTemporaryFiles::Entries
{
// True when the entry itself (a link is not followed) is a regular file last modified more
// than staleAfterMilliseconds before now. A time in the future counts as fresh.
bool isStaleRegularFile (const juce::File& entry, juce::Time now)
{
    struct stat info;

    if (::lstat (entry.getFullPathName().toRawUTF8(), &info) != 0 || ! S_ISREG (info.st_mode))
        return false;

    const auto modified = juce::Time ((juce::int64) info.st_mtim.tv_sec * 1000 + info.st_mtim.tv_nsec / 1000000);

    return (now - modified).inMilliseconds() > staleAfterMilliseconds;
}

bool removeEntry (const juce::File& entry)
{
    // unlink removes the name alone; should the entry have been swapped for a link since it was
    // looked at, the link goes and its target stays.
    return ::unlink (entry.getFullPathName().toRawUTF8()) == 0;
}
}
