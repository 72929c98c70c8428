#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// The one gate between preset paths and the disk. A preset path comes from the host's project,
// which anyone can hand around, so a path is only ever read, compared or overwritten when it
// names a regular file inside the user preset root. Containment is judged on the path as it is
// listed, with "." and ".." resolved: links that the user placed inside the root (a linked shared
// folder, a linked preset) are entries like any other. Anything else counts as a missing file.
namespace PresetFileAccess
{
// A preset holds ten values; anything larger is not a preset and is not parsed.
constexpr juce::int64 maxPresetFileBytes = 1024 * 1024;

// A File for an absolute path; an empty File for an empty or relative one (JUCE's File
// cannot make sense of a relative path without a folder to start from).
juce::File fileFromFullPath (const juce::String& path);

// The root's descendant at a stored preset path: "/" and "\" both separate folders, unless
// only the form as written names something on disk. An absolute path is taken as it is.
juce::File resolve (const juce::File& root, const juce::String& presetPath);

// The file with ".." and every symbolic link resolved; the part of the path that does not
// exist yet is appended as written.
juce::File canonicalFile (const juce::File& file);

// True when the file (links followed) is a regular file: not a folder, device, pipe or socket.
bool isRegularFile (const juce::File& file);

// True when the file (which need not exist) lies inside the root, or is the root itself, by
// its path with "." and ".." resolved; links are not followed.
bool isInsideRoot (const juce::File& root, const juce::File& file);

// True when the file is an existing regular file inside the root: the only kind of preset
// file that may be read, compared or offered for overwriting.
bool isExistingPresetFile (const juce::File& root, const juce::File& file);

// True when the file may be written as a preset: inside the root, and either missing or a
// regular file (a link to one included: the write replaces the link).
bool isWritablePresetTarget (const juce::File& root, const juce::File& file);

// The document element of a preset file; null when the file is not an existing preset file,
// is larger than maxPresetFileBytes, or holds no XML.
std::unique_ptr<juce::XmlElement> parsePresetFile (const juce::File& root, const juce::File& file);

// Writes the XML (JUCE's default text format) through a temporary file that then replaces the
// target, creating missing parent folders, so that a failed write leaves an older file whole.
// The file's data and every folder entry the save makes are synced to the disk, so that a save
// reported as done survives a power cut. Stale temporary files of crashed saves in the target's
// folder are removed on the way. True only when the target now holds the whole text and all
// of it is synced; a failed sync after the rename leaves the new text in place but returns
// false.
bool writePresetFile (const juce::XmlElement& xml, const juce::File& target);
}
