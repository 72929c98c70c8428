#include "editor/MovaraDefaultPresetInstaller.h"

namespace MovaraDefaultPresetInstaller
{
namespace
{
    // Copies a factory set into the user's preset folder, sub-folders after files, stopping at
    // the first failure. A preset the user already has is kept, never replaced: a set is copied
    // again whenever its flag could not be recorded, and by then the user may have changed it.
    bool copyKeepingUserFiles (const juce::File& source, const juce::File& destination)
    {
        if (! destination.createDirectory())
            return false;

        for (const auto& entry : juce::RangedDirectoryIterator (source, false, "*", juce::File::findFiles))
        {
            const auto target = destination.getChildFile (entry.getFile().getFileName());

            if (! target.exists() && ! entry.getFile().copyFileTo (target))
                return false;
        }

        for (const auto& entry : juce::RangedDirectoryIterator (source, false, "*", juce::File::findDirectories))
            if (! copyKeepingUserFiles (entry.getFile(), destination.getChildFile (entry.getFile().getFileName())))
                return false;

        return true;
    }
}

void install (const juce::File& factoryRoot, const juce::File& userPresetRoot,
              bool& v100Copied, bool& v110Copied)
{
    const auto v100Set = factoryRoot.getChildFile ("Ver.1.0.0");
    const auto v110Set = factoryRoot.getChildFile ("Ver.1.1.0");
    const auto completeSet = factoryRoot.getChildFile ("All");

    if (! v100Copied && v100Set.isDirectory())
        v100Copied = copyKeepingUserFiles (v100Set, userPresetRoot);

    if (! v110Copied && v110Set.isDirectory())
        v110Copied = copyKeepingUserFiles (v110Set, userPresetRoot);

    if (v100Copied || v110Copied)
        return;

    // Without any record of an installation, an existing preset folder belongs to the user:
    // the complete set only seeds a folder that is not there yet.
    if (! userPresetRoot.isDirectory() && completeSet.isDirectory())
        copyKeepingUserFiles (completeSet, userPresetRoot);
}
}
