#pragma once

#include <juce_core/juce_core.h>

#if JUCE_WINDOWS

#include "editor/WindowsApi.h"

namespace SaveTemporaryFiles::Entries
{
// The judgement of isStaleRegularFile on what GetFileAttributesEx said of the entry itself: a
// symbolic link or junction is a reparse point there, whatever it leads to, and is left alone
// like a link on POSIX systems. Apart from the file system, so that tests can give it the links
// that Wine cannot make.
bool isStaleRegularFile (const WIN32_FILE_ATTRIBUTE_DATA& entry, juce::Time now);
}

#endif
