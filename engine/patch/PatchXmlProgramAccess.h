#pragma once

#include "engine/PondrelTX5148AudioProcessor.h"

// Bounds-checked access to the processor's programs and settings for the program and patch
// code. Indices come from hosts, editors and XML alike; only these limits keep them inside the
// twelve programs of two settings.
namespace ProgramAccess
{
inline bool isProgram (int index) { return index >= 0 && index < PondrelTX5148AudioProcessor::numPrograms; }
inline bool isSetting (int setting) { return setting >= 0 && setting < ProgramSlot::numSettings; }

// The active setting of a slot, A for anything that is not B.
inline int activeSetting (const ProgramSlot& slot)
{
    return slot.activeChannel.load() == 1 ? 1 : 0;
}

inline int currentProgramIndex (const PondrelTX5148AudioProcessor& p)
{
    const auto index = p.currentProgram.load();
    return isProgram (index) ? index : 0;
}

// The number of values a setting holds that also have a parameter.
inline int numStoredValues (const PondrelTX5148AudioProcessor& p)
{
    return juce::jmin (p.descriptors.size(), ProgramSlot::numValues);
}

// A program's name: the preset file's name without folders and extension. Paths from a
// project saved on Windows carry "\", so both separators count, and every part is a name (a
// leading "~" included). The path is resolved
// against a detached copy of the preset root, which names the empty path after the root
// without asking the system where the documents folder is. A path of more than a kilobyte is not
// resolved (that would take time growing with the square of its length): its last part names
// the program.
juce::String nameForPresetPath (const juce::String& presetPath);
}
