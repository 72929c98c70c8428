#pragma once

// The built bundle as a host uses it: loaded through JUCE's VST3 hosting, its editor embedded
// in a host window and closed as a host closes the view. A home folder of the fixture's own
// takes the plug-in's preset and settings folders. Each test's SetUp takes the steps it needs,
// in its own order; a step that fails stops SetUp when called through ASSERT_NO_FATAL_FAILURE.
#include "HostEditorX11.h"
#include "support/MessagePumping.h"
#include "support/ScopedEnvironmentVariable.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <optional>

class HostedPluginFixture : public ::testing::Test
{
protected:
    // A fresh home folder, HOME while the test runs.
    struct TemporaryHome
    {
        TemporaryHome() { folder.createDirectory(); }
        ~TemporaryHome() { folder.deleteRecursively(); }

        juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("pondrel-host-home-" + juce::Uuid().toString()) };
        ScopedEnvironmentVariable variable { "HOME", folder.getFullPathName() };
    };

    static constexpr double sampleRate = 44100.0;
    static constexpr int blockSize = 512;

    void TearDown() override
    {
        closeEditor();
        plugin.reset();
        MessagePumping::pump (100);
    }

    // Loads the bundle, not yet prepared to play.
    void loadPlugin()
    {
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, PONDREL_VST3_BUNDLE);
        ASSERT_EQ (found.size(), 1);

        juce::String error;
        plugin = format.createInstanceFromDescription (*found[0], sampleRate, blockSize, error);
        ASSERT_NE (plugin, nullptr) << error;
    }

    // The same plug-in from its LV2 bundle, found by its URI as an LV2 host finds it. JUCE's host
    // reads ~/.lv2 and the system folders (not LV2_PATH), once, when the format is made: the
    // bundle is linked into ~/.lv2 of the fixture's home, which LV2_PATH names too. (A second
    // search would make lilv read every folder again and leak the first reading.) Each call
    // makes a new instance, not yet prepared to play.
    std::unique_ptr<juce::AudioPluginInstance> loadLv2Instance()
    {
        if (lv2Format == nullptr)
        {
            const auto folder = home.folder.getChildFile (".lv2");
            folder.createDirectory();
            juce::File (PONDREL_LV2_BUNDLE).createSymbolicLink (folder.getChildFile ("PondrelTX5148.lv2"), true);
            lv2Path.emplace ("LV2_PATH", folder.getFullPathName());
            lv2Format = std::make_unique<juce::LV2PluginFormat>();
        }

        juce::OwnedArray<juce::PluginDescription> found;
        lv2Format->findAllTypesForFile (found, PONDREL_LV2_URI);
        if (found.size() != 1)
        {
            ADD_FAILURE() << "the LV2 host found " << found.size() << " plug-ins at " << PONDREL_LV2_URI;
            return nullptr;
        }

        juce::String error;
        auto instance = lv2Format->createInstanceFromDescription (*found[0], sampleRate, blockSize, error);
        EXPECT_NE (instance, nullptr) << error;
        return instance;
    }

    // Shows the plug-in's editor in a host window at (60, 60) and waits until the plug-in's own
    // X window inside it is there, and a while longer for it to draw.
    void showEditor()
    {
        window = std::make_unique<juce::DocumentWindow> ("Pondrel TX5148", juce::Colours::black, 0);
        window->setUsingNativeTitleBar (true);
        window->setContentNonOwned (plugin->createEditorIfNeeded(), true);
        window->setTopLeftPosition (60, 60);
        window->setVisible (true);

        auto* embedding = findEmbedding (*window);
        ASSERT_NE (embedding, nullptr);
        const auto hostWindow = embedding->getHostWindowID();
        ASSERT_TRUE (MessagePumping::pumpUntil ([&] { return (pluginWindow = HostEditorX11::findDescendantOfSize (hostWindow, 325, 454)) != 0; }, 5000))
            << "the plug-in's window did not appear";
        MessagePumping::pump (500);
    }

    // As a host closes the view: the window goes, and the plug-in's editor with it.
    void closeEditor()
    {
        if (window != nullptr)
        {
            auto* editor = dynamic_cast<juce::AudioProcessorEditor*> (window->getContentComponent());
            window->clearContentComponent();

            if (editor != nullptr)
            {
                plugin->editorBeingDeleted (editor);
                delete editor;
            }
        }

        window.reset();
    }

    juce::File presetRoot() const { return home.folder.getChildFile ("Documents/Movara/Presets/PondrelTX5148"); }

    TemporaryHome home;
    std::optional<ScopedEnvironmentVariable> lv2Path;
    std::unique_ptr<juce::LV2PluginFormat> lv2Format;
    juce::VST3PluginFormat format;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<juce::DocumentWindow> window;
    HostEditorX11::WindowId pluginWindow = 0;

private:
    static juce::XEmbedComponent* findEmbedding (juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
        {
            if (auto* embedding = dynamic_cast<juce::XEmbedComponent*> (child))
                return embedding;

            if (auto* found = findEmbedding (*child))
                return found;
        }

        return nullptr;
    }
};
