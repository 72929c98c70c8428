/*
 * Answers both lookups through POSIX calls, and each call follows links as opening the path would.
 */
#include "editor/filesystem/FileSystemLookups.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>

namespace FileSystemLookups
{
juce::String realPathOfExisting (const juce::File& file)
{
    char resolved[PATH_MAX];

    // When any part of the path is missing or cannot be searched, realpath returns null and the
    // caller gets an empty string.
    if (::realpath (file.getFullPathName().toRawUTF8(), resolved) == nullptr)
        return {};

    return juce::String::fromUTF8 (resolved);
}

bool isRegularFile (const juce::File& file)
{
    // existsAsFile is also true for devices, pipes and sockets.
    struct stat info;
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}
}
