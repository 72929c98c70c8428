#include "editor/presets/MovaraDefaultPresetInstaller.h"

#include "engine/folders/MovaraChildFiles.h"

namespace MovaraDefaultPresetInstaller
{
namespace
{
// Copies a factory set into the user's preset folder, sub-folders after files, stopping at
// the first failure. A preset the user already has is kept, never replaced: a set is copied
// again whenever its flag could not be recorded, and by then the user may have changed it.
// Links inside a set are not followed: a set's own files and folders are its content, and a
// link back to a parent folder would otherwise copy nested folders until the path ran out.
bool copyKeepingUserFiles (const juce::File& source, const juce::File& destination)
{
    if (! destination.createDirectory())
        return false;

    for (const auto& entry : juce::RangedDirectoryIterator (source, false, "*", juce::File::findFiles))
    {
        if (entry.getFile().isSymbolicLink())
            continue;

        const auto target = MovaraChildFiles::childOf (destination, entry.getFile().getFileName());

        if (! target.exists() && ! entry.getFile().copyFileTo (target))
            return false;
    }

    for (const auto& entry : juce::RangedDirectoryIterator (source, false, "*", juce::File::findDirectories))
    {
        if (entry.getFile().isSymbolicLink())
            continue;

        if (! copyKeepingUserFiles (entry.getFile(), MovaraChildFiles::childOf (destination, entry.getFile().getFileName())))
            return false;
    }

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
