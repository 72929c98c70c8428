#include "engine/folders/MovaraChildFiles.h"
#include "engine/folders/PathSyntax.h"

namespace MovaraChildFiles
{
namespace
{
// The root that a path's first rootLength characters name. A lone separator is the root of the
// drive the path is read on: JUCE takes it from the working folder, with a debug assertion, on
// Windows; the folder's own root stands for it (on POSIX systems "/" all the same).
juce::File rootOf (const juce::String& path, int rootLength, const juce::File& folder)
{
    if (rootLength == 1)
    {
        const auto base = folder == juce::File() ? juce::File::getCurrentWorkingDirectory() : folder;
        const auto basePath = base.getFullPathName();
        const auto baseRootLength = PathSyntax::rootLength (basePath);

        if (baseRootLength > 1)
            return juce::File (basePath.substring (0, baseRootLength));
    }

    return juce::File (path.substring (0, rootLength));
}
}

juce::String withPlatformSeparators (const juce::String& path)
{
    const auto separator = juce::File::getSeparatorChar();
    return path.replaceCharacter ('\\', separator).replaceCharacter ('/', separator);
}

juce::File childOf (const juce::File& folder, const juce::String& name)
{
    if (folder == juce::File())
        return {};

    // A full path that starts with the separator is never expanded as "~"; JUCE only resolves
    // "." and ".." in it and drops doubled separators.
    return juce::File (folder.getFullPathName() + juce::File::getSeparatorString() + name);
}

juce::File descendantOf (const juce::File& folder, const juce::String& relativePath)
{
    const auto separator = juce::File::getSeparatorString();

    // The parts are resolved as text and the path is made once: a File made for every part,
    // and JUCE's own resolving of ".." in a full path, would go over the whole path again for
    // each part, and a stored path can be megabytes long.
    const auto rootLength = PathSyntax::rootLength (relativePath);
    auto base = rootLength > 0 ? rootOf (relativePath, rootLength, folder) : folder;
    juce::StringArray parts;

    for (const auto& part : juce::StringArray::fromTokens (relativePath.substring (rootLength), PathSyntax::separators(), {}))
    {
        if (part.isEmpty() || part == ".")
            continue;

        if (part != "..")
            parts.add (part);
        else if (! parts.isEmpty())
            parts.strings.removeLast();
        else
            base = base.getParentDirectory();
    }

    return parts.isEmpty() ? base : childOf (base, parts.joinIntoString (separator));
}

juce::File atStoredPath (const juce::File& folder, const juce::String& storedPath)
{
    const auto converted = descendantOf (folder, withPlatformSeparators (storedPath));

    if (! storedPath.containsChar ('\\') || converted.exists())
        return converted;

    const auto asWritten = descendantOf (folder, storedPath);
    return asWritten.exists() ? asWritten : converted;
}
}
