#include "engine/patch/PatchXmlProgramAccess.h"

#include "engine/folders/MovaraChildFiles.h"

namespace ProgramAccess
{
juce::String nameForPresetPath (const juce::String& presetPath)
{
    static const juce::File detachedRoot ("/Movara/Presets/PondrelTX5148");

    return MovaraChildFiles::descendantOf (detachedRoot, MovaraChildFiles::withPlatformSeparators (presetPath))
        .getFileNameWithoutExtension();
}
}
