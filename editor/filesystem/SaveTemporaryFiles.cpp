#include "editor/filesystem/SaveTemporaryFiles.h"
#include "editor/filesystem/SaveTemporaryFileEntries.h"

namespace SaveTemporaryFiles
{
namespace
{
constexpr int hexDigits = 16;
}

using Entries::isStaleRegularFile;
using Entries::removeEntry;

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
