#pragma once

// The plug-in's ten parameters as hosts, the processor and the patch files know them, in their
// order: the one table that the engine, host and file-format tests hold the plug-in against.

#include <cstring>

namespace ParameterTable
{
struct Row
{
    const char* id;
    const char* name;
    int maxValue;       // 0 for the on/off switch, the last choice index, or 1 for a number
    bool isChoice;      // the voicing choice only
    float plainDefault; // the switch 1 or 0, the choice's index, the number
    float defaultValue; // normalised, as hosts see it: 0 to 1
};

inline constexpr Row rows[] = {
    { "Ptx8_000000", "onBypass", 0, false, 1.0f, 1.0f },
    { "Ptx8_000010", "equalizerType", 2, true, 0.0f, 0.0f },
    { "Ptx8_000100", "freqLevel1", 1, false, 0.5f, 0.5f },
    { "Ptx8_000200", "freqLevel2", 1, false, 0.5f, 0.5f },
    { "Ptx8_000300", "freqLevel3", 1, false, 0.5f, 0.5f },
    { "Ptx8_000400", "freqLevel4", 1, false, 0.5f, 0.5f },
    { "Ptx8_000500", "freqLevel5", 1, false, 0.5f, 0.5f },
    { "Ptx8_000600", "freqLevel6", 1, false, 0.5f, 0.5f },
    { "Ptx8_000700", "freqLevel7", 1, false, 0.5f, 0.5f },
    { "Ptx8_001000", "level", 1, false, 0.5f, 0.5f },
};

inline constexpr int count = (int) (sizeof (rows) / sizeof (rows[0]));

inline const char* const voicingNames[] = { "Guitar", "Bass", "Wide" };

// The row of a parameter ID, or null when no parameter has it.
inline const Row* findById (const char* id)
{
    for (const auto& row : rows)
        if (std::strcmp (row.id, id) == 0)
            return &row;

    return nullptr;
}
} // namespace ParameterTable
