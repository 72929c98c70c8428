#pragma once

// A fixed table of settings rendered through the hosted plug-in into files: the output of each
// case as raw 32-bit floats and the host state saved after it. Every build of the host program
// renders the same table with the same seeded input, so the files of two builds (Linux and
// Windows) are compared byte for byte, and each build restores the other's states.

#include <juce_audio_processors/juce_audio_processors.h>

namespace RenderTable
{
// Renders every case into `folder` as <case>.out and <case>.state. Returns an empty string on
// success, else what went wrong.
juce::String renderAll (const juce::File& bundle, const juce::File& folder);

// Restores each <case>.state found in `stateFolder` into a fresh instance and writes what it
// then plays to <case>.out in `outFolder`.
juce::String restoreAll (const juce::File& bundle, const juce::File& stateFolder, const juce::File& outFolder);
} // namespace RenderTable
