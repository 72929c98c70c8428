/*
 * Maps stored paths onto files beneath a folder. descendantOf splits a path at the platform
 * separator and joins each non-empty part through childOf. atStoredPath first tries the path with
 * both kinds of slash converted, and tries it as written only when it holds a backslash and the
 * converted form does not exist.
 */
#include "engine/MovaraChildFiles.h"

namespace MovaraChildFiles
{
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

    // A path that starts with the separator is absolute: it is taken as it is, and the folder is
    // ignored.
    if (relativePath.startsWith (separator))
        return juce::File (relativePath);

    auto file = folder;

    // Empty parts, from doubled or trailing separators, are skipped: "a//b/" joins "a", then "b".
    for (const auto& part : juce::StringArray::fromTokens (relativePath, separator, {}))
        if (part.isNotEmpty())
            file = childOf (file, part);

    return file;
}

juce::File atStoredPath (const juce::File& folder, const juce::String& storedPath)
{
    const auto converted = descendantOf (folder, withPlatformSeparators (storedPath));

    // A backslash may be part of a file name on disk, so the form as written is tried only when
    // the path has one and the converted form is missing.
    if (! storedPath.containsChar ('\\') || converted.exists())
        return converted;

    const auto asWritten = descendantOf (folder, storedPath);
    return asWritten.exists() ? asWritten : converted;
}
}
