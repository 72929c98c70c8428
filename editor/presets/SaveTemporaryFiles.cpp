#include "editor/presets/SaveTemporaryFiles.h"

#if ! JUCE_WINDOWS
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace SaveTemporaryFiles
{
namespace
{
constexpr int hexDigits = 16;

// True when the entry itself (a link is not followed) is a regular file last modified more
// than staleAfterMilliseconds before now. A time in the future counts as fresh.
bool isStaleRegularFile (const juce::File& entry, juce::Time now)
{
#if JUCE_WINDOWS
    if (entry.isSymbolicLink() || ! entry.existsAsFile())
        return false;

    const auto modified = entry.getLastModificationTime();
#else
    struct stat info;

    if (::lstat (entry.getFullPathName().toRawUTF8(), &info) != 0 || ! S_ISREG (info.st_mode))
        return false;

    const auto modified = juce::Time ((juce::int64) info.st_mtim.tv_sec * 1000 + info.st_mtim.tv_nsec / 1000000);
#endif

    return (now - modified).inMilliseconds() > staleAfterMilliseconds;
}

bool removeEntry (const juce::File& entry)
{
#if JUCE_WINDOWS
    return entry.deleteFile();
#else
    // unlink removes the name alone; should the entry have been swapped for a link since it was
    // looked at, the link goes and its target stays.
    return ::unlink (entry.getFullPathName().toRawUTF8()) == 0;
#endif
}
}

juce::String newName()
{
    return namePrefix + juce::String::toHexString (juce::Random().nextInt64()).paddedLeft ('0', hexDigits);
}

bool isTemporaryName (const juce::String& fileName)
{
    if (! fileName.startsWith (namePrefix))
        return false;

    const auto digits = fileName.substring (juce::String (namePrefix).length());
    return digits.length() == hexDigits && digits.containsOnly ("0123456789abcdef");
}

void removeStale (const juce::File& folder, juce::Time now)
{
    // Files and folders both: a link to a folder is listed as a folder, and must be judged by
    // what it is, not by what it points to. The listing ends before anything is removed, so
    // that removing cannot disturb it.
    juce::Array<juce::File> stale;
    const auto wildcard = juce::String (namePrefix) + "*";

    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, wildcard, juce::File::findFilesAndDirectories))
        if (isTemporaryName (entry.getFile().getFileName()) && isStaleRegularFile (entry.getFile(), now))
            stale.add (entry.getFile());

    for (const auto& file : stale)
        removeEntry (file);
}
}
