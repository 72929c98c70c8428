#include "engine/PatchXmlProgramAccess.h"

namespace ProgramAccess
{
juce::String nameForPresetPath (const juce::String& presetPath)
{
    static const juce::File detachedRoot ("/Movara/Presets/PondrelTX5148");

    const auto relative = presetPath.replaceCharacter ('\\', '/')
                              .replaceCharacter ('/', juce::File::getSeparatorChar());
    return detachedRoot.getChildFile (relative).getFileNameWithoutExtension();
}
}
