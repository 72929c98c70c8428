#include "engine/patch/PatchXmlProgramAccess.h"

#include "engine/folders/MovaraChildFiles.h"

namespace ProgramAccess
{
juce::String nameForPresetPath (const juce::String& presetPath)
{
    // Any full path serves: only the name at the end is read. Made as a stored path is, since
    // a path that starts with "/" is no full path on Windows.
    static const auto detachedRoot = MovaraChildFiles::descendantOf ({}, "/Movara/Presets/PondrelTX5148");

    return MovaraChildFiles::descendantOf (detachedRoot, MovaraChildFiles::withPlatformSeparators (presetPath))
        .getFileNameWithoutExtension();
}
}
