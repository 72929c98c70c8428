#include "engine/PatchXmlProgramAccess.h"

#include "engine/MovaraChildFiles.h"

namespace ProgramAccess
{
namespace
{
// Resolving a path against the root makes and parses the whole path again for every folder in
// it, so its time grows with the square of the path's length, and a host's state may hold a
// path of any length. Up to this many bytes (a quarter of the longest path Linux opens, far
// more than any preset path) that stays within milliseconds. A longer path is named
// after its last part as written, which is what resolving gives unless that part is "." or "..".
constexpr int longestResolvedPath = 1024;

// The last part of a path that the platform's separator divides, without its extension, as
// juce::File names it, taken from the text alone.
juce::String lastPartWithoutExtension (const juce::String& path)
{
    const auto trimmed = path.trimCharactersAtEnd (juce::File::getSeparatorString());
    const auto name = trimmed.substring (trimmed.lastIndexOfChar (juce::File::getSeparatorChar()) + 1);
    const auto dot = name.lastIndexOfChar ('.');
    return dot > 0 ? name.substring (0, dot) : name;
}
}

juce::String nameForPresetPath (const juce::String& presetPath)
{
    static const juce::File detachedRoot ("/Movara/Presets/PondrelTX5148");

    const auto path = MovaraChildFiles::withPlatformSeparators (presetPath);

    if ((int) path.getNumBytesAsUTF8() > longestResolvedPath)
        return lastPartWithoutExtension (path);

    return MovaraChildFiles::descendantOf (detachedRoot, path).getFileNameWithoutExtension();
}
}
