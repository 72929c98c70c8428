#pragma once

#include <juce_core/juce_core.h>

// The per-user settings file "PondrelTX5148.setting": it remembers which versioned sets of
// factory presets have already been copied into the user's preset folder, so each set is
// installed only once. Both flags live in the editor; these functions only move them
// between the editor and the disk.
namespace MovaraSettingsFile
{
// Anything larger is not a settings file of ours (it holds two flags), so it is not parsed.
constexpr juce::int64 maximumSize = 1024 * 1024;

// Reads both flags from the file. A missing, oversized, malformed or incomplete file leaves
// the flags as they are; an attribute that is missing or spelt differently reads as false.
void read (const juce::File& settingsFile, bool& v100Copied, bool& v110Copied);

// The document that write() stores.
std::unique_ptr<juce::XmlElement> createXml (bool v100Copied, bool v110Copied);

// Writes both flags, creating the file's folders when they are missing. Failures are
// passed over: the next reader then finds what the file held before.
void write (const juce::File& settingsFile, bool v100Copied, bool v110Copied);
}
