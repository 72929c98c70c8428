// The factory presets shipped in presets/PondrelTX5148, which the install script copies to the
// machine-wide folder that the editor installs them from.
#include <gtest/gtest.h>

#include "engine/PondrelTX5148AudioProcessor.h"

namespace
{
// The path is built from PONDREL_SOURCE_DIR, so these tests read the presets in the source tree
// and not an installed copy.
const juce::File shippedPresets = juce::File (PONDREL_SOURCE_DIR).getChildFile ("presets").getChildFile ("PondrelTX5148");

// Walks set recursively for .mtxp files and keeps each path relative to set. The list is sorted
// ignoring case, so two folders can be compared with one EXPECT_EQ whatever order the directory
// walk returns.
juce::StringArray relativePresetPaths (const juce::File& set)
{
    juce::StringArray paths;
    for (const auto& entry : juce::RangedDirectoryIterator (set, true, "*.mtxp", juce::File::findFiles))
        paths.add (entry.getFile().getRelativePathFrom (set));
    paths.sort (true);
    return paths;
}
} // namespace

// All must hold exactly the files of Ver.1.0.0 plus Ver.1.1.0. A path found in both versioned sets
// would appear twice in both, and All cannot hold it twice, so such a path fails the test. Each
// file in All must also match its versioned copy byte for byte.
TEST (SettingsFactoryPresets, CompleteSetIsTheUnionOfTheVersionedSets)
{
    const auto v100 = relativePresetPaths (shippedPresets.getChildFile ("Ver.1.0.0"));
    const auto v110 = relativePresetPaths (shippedPresets.getChildFile ("Ver.1.1.0"));
    auto both = v100;
    both.addArray (v110);
    both.sort (true);

    ASSERT_FALSE (v100.isEmpty());
    ASSERT_FALSE (v110.isEmpty());
    EXPECT_TRUE (v100.contains ("Init.mtxp")) << "every program starts on Init.mtxp";
    EXPECT_EQ (relativePresetPaths (shippedPresets.getChildFile ("All")), both);

    for (const auto& path : both)
    {
        // A path from Ver.1.0.0 is compared with that set's copy; any other path must come from
        // Ver.1.1.0.
        const auto set = v100.contains (path) ? "Ver.1.0.0" : "Ver.1.1.0";
        EXPECT_EQ (shippedPresets.getChildFile ("All").getChildFile (path).loadFileAsString(),
                   shippedPresets.getChildFile (set).getChildFile (path).loadFileAsString())
            << path;
    }
}

// A preset passes only if it parses, loads with result 1, is not reported as differing from its
// own XML, and serialises back to exactly its file's text. A hand edit that only changes
// formatting therefore fails.
TEST (SettingsFactoryPresets, EveryPresetLoadsAndIsWrittenExactlyAsThePluginWritesIt)
{
    const char* const voicings[] = { "Guitar", "Bass", "Wide" };

    for (const auto& entry : juce::RangedDirectoryIterator (shippedPresets, true, "*.mtxp", juce::File::findFiles))
    {
        const auto file = entry.getFile();
        const auto name = file.getRelativePathFrom (shippedPresets);
        const auto xml = juce::XmlDocument::parse (file);
        ASSERT_NE (xml, nullptr) << name;

        PondrelTX5148AudioProcessor processor;
        EXPECT_EQ (processor.loadStateFromXml (xml.get(), true), 1) << name;
        EXPECT_FALSE (processor.isPresetDifferent (xml.get())) << name;
        EXPECT_EQ (processor.createStateXml (true)->toString(), file.loadFileAsString()) << name;

        // Presets in a voicing's folder are made for that voicing.
        const auto folder = file.getParentDirectory().getFileName();
        // The voicings index is the expected equalizer type. For example, a preset in a folder
        // named Bass must load with type 1. Presets in folders with any other name are not
        // checked.
        for (int type = 0; type < 3; ++type)
        {
            if (folder == voicings[type])
            {
                EXPECT_EQ (processor.equalizerTypeParameter->getIndex(), type) << name;
            }
        }
    }
}
