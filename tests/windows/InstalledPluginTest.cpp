#include "support/MessagePumping.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <map>

// The plug-in where the installer put it (PONDREL_VST3_PLUGIN names it), in a Wine prefix whose
// Documents nothing has written to yet: the first editor a host opens installs the factory
// presets there. Skipped when the built bundle is under test.
namespace
{
juce::File factoryPresets()
{
    return juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory).getChildFile ("Movara/Default Presets/PondrelTX5148");
}

juce::File userPresets()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("Movara/Presets/PondrelTX5148");
}

// Relative path -> content of every file below a folder.
std::map<juce::String, juce::MemoryBlock> filesBelow (const juce::File& folder)
{
    std::map<juce::String, juce::MemoryBlock> files;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFiles))
    {
        juce::MemoryBlock content;
        entry.getFile().loadFileAsData (content);
        files[entry.getFile().getRelativePathFrom (folder)] = content;
    }
    return files;
}
} // namespace

TEST (InstalledPlugin, FirstEditorInstallsTheFactoryPresetsIntoDocuments)
{
    if (juce::SystemStats::getEnvironmentVariable ("PONDREL_VST3_PLUGIN", {}).isEmpty())
        GTEST_SKIP() << "the built bundle is under test, not an installed one";

    ASSERT_TRUE (juce::File (PONDREL_VST3_BUNDLE).existsAsFile()) << PONDREL_VST3_BUNDLE;
    ASSERT_TRUE (factoryPresets().isDirectory()) << factoryPresets().getFullPathName();
    ASSERT_FALSE (userPresets().exists()) << "the prefix's Documents is not fresh";

    // What a new user gets: both versions' sets, the later one over the earlier one.
    auto expected = filesBelow (factoryPresets().getChildFile ("Ver.1.0.0"));
    for (auto& [path, content] : filesBelow (factoryPresets().getChildFile ("Ver.1.1.0")))
        expected[path] = content;
    ASSERT_FALSE (expected.empty());

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, PONDREL_VST3_BUNDLE);
    ASSERT_EQ (found.size(), 1);
    juce::String error;
    auto plugin = format.createInstanceFromDescription (*found[0], 48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;

    {
        juce::DocumentWindow window ("Pondrel TX5148", juce::Colours::black, 0);
        auto* editor = plugin->createEditorIfNeeded();
        ASSERT_NE (editor, nullptr);
        window.setContentNonOwned (editor, true);
        window.setVisible (true);
        MessagePumping::pumpUntil ([] { return userPresets().isDirectory(); }, 10000);
        MessagePumping::pump (500);

        window.clearContentComponent();
        plugin->editorBeingDeleted (editor);
        delete editor;
    }

    const auto installed = filesBelow (userPresets());
    EXPECT_EQ (installed.size(), expected.size());
    for (const auto& [path, content] : expected)
    {
        const auto it = installed.find (path);
        ASSERT_NE (it, installed.end()) << "missing " << path;
        EXPECT_TRUE (it->second == content) << path << " differs from the factory preset";
    }

    plugin.reset();
    MessagePumping::pump (100);
}
