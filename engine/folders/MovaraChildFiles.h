#pragma once

#include <juce_core/juce_core.h>

// Joins names to folders. A name that came from the disk, from the user or from a stored preset
// path is appended to its folder as it is: juce::File::getChildFile would read a leading "~" as
// a home folder ("~Bright" as another user's home), which is a legal first character of a file
// name here.
namespace MovaraChildFiles
{
// The text with "/" and "\" both turned into the platform's separator: preset paths saved on
// another system may carry either.
juce::String withPlatformSeparators (const juce::String& path);

// The folder's child of this name. Only "." and ".." keep their meaning; every other
// character ("~", "\", "%", "$", spaces at either end) belongs to the name. An empty folder
// gives an empty File.
juce::File childOf (const juce::File& folder, const juce::String& name);

// The folder's descendant at a relative path whose parts the platform's separators divide (on
// Windows "/" as well as "\"); each part is joined as a name, and "." and ".." are resolved on
// the text alone. A path that starts with a root (PathSyntax: "/", or on Windows a drive, a
// share or "\") is absolute and taken from that root instead.
juce::File descendantOf (const juce::File& folder, const juce::String& relativePath);

// The folder's descendant at a stored preset path. Paths written on another system may
// separate folders with "\", so "\" counts as a separator first; when that form names nothing
// on disk but the path as written does (a Linux name that holds a "\"), the written form wins.
juce::File atStoredPath (const juce::File& folder, const juce::String& storedPath);
}
