#include "editor/MovaraDefaultPresetInstaller.h"

namespace MovaraDefaultPresetInstaller
{
void install (const juce::File& factoryRoot, const juce::File& userPresetRoot,
              bool& v100Copied, bool& v110Copied)
{
    const auto v100Set = factoryRoot.getChildFile ("Ver.1.0.0");
    const auto v110Set = factoryRoot.getChildFile ("Ver.1.1.0");
    const auto completeSet = factoryRoot.getChildFile ("All");

    if (! v100Copied && v100Set.isDirectory())
        v100Copied = v100Set.copyDirectoryTo (userPresetRoot);

    if (! v110Copied && v110Set.isDirectory())
        v110Copied = v110Set.copyDirectoryTo (userPresetRoot);

    if (v100Copied || v110Copied)
        return;

    // Without any record of an installation, an existing preset folder belongs to the user:
    // the complete set only seeds a folder that is not there yet.
    if (! userPresetRoot.isDirectory() && completeSet.isDirectory())
        completeSet.copyDirectoryTo (userPresetRoot);
}
}
