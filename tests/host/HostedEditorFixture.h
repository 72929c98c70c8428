#pragma once

// The built plug-in's editor embedded in a host window, as a DAW shows it, next to a second
// top-level window that stands for the rest of the DAW: a click there takes the X focus away
// from the plug-in, as working in another window does. Input comes as real X events from
// xdotool, so the window manager (openbox under tests/support/run-in-x, with its default
// click-to-focus) moves the focus about as on a desktop. Needs an X server and xdotool.
#include "HostEditorX11.h"
#include "XdoTool.h"
#include "support/MessagePumping.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <cstdlib>

class HostedEditorFixture : public ::testing::Test
{
protected:
    // A fresh home folder, so that the plug-in's preset and settings folders land in it.
    struct TemporaryHome
    {
        TemporaryHome()
        {
            if (const char* home = std::getenv ("HOME"))
                previous = home;

            folder.createDirectory();
            setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
        }

        ~TemporaryHome()
        {
            setenv ("HOME", previous.toRawUTF8(), 1);
            folder.deleteRecursively();
        }

        juce::String previous;
        juce::File folder { juce::File::createTempFile ("pondrel-host-home") };
    };

    void SetUp() override
    {
        if (! HostEditorX11::isAvailable() || ! XdoTool::isAvailable())
            GTEST_SKIP() << "no X server or no xdotool";

        // One preset, so that the preset menu has an entry to show.
        presetRoot().createDirectory();
        ASSERT_TRUE (juce::File (PONDREL_TEST_DATA_DIR).getChildFile ("patch/default-preset.mtxp").copyFileTo (presetRoot().getChildFile ("Warm.mtxp")));

        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, PONDREL_VST3_BUNDLE);
        ASSERT_EQ (found.size(), 1);

        juce::String error;
        plugin = format.createInstanceFromDescription (*found[0], 44100.0, 512, error);
        ASSERT_NE (plugin, nullptr) << error;
        plugin->prepareToPlay (44100.0, 512);

        otherWindow = std::make_unique<juce::DocumentWindow> ("Another window", juce::Colours::darkgrey, 0);
        otherWindow->setUsingNativeTitleBar (true);
        otherWindow->setContentOwned (new juce::Component(), false);
        otherWindow->getContentComponent()->setSize (300, 200);
        otherWindow->setTopLeftPosition (700, 100);
        otherWindow->setVisible (true);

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

    void TearDown() override
    {
        closeEditor();
        otherWindow.reset();
        plugin.reset();
        MessagePumping::pump (100);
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

    // A point of the plug-in's window (in the editor's own coordinates) on the screen.
    juce::Point<int> onScreen (juce::Point<int> inEditor) const
    {
        return HostEditorX11::screenPosition (pluginWindow) + inEditor;
    }

    // Plays the gestures, then gives the editor time to answer.
    static void play (const XdoTool::Script& script, int settleMs = 400)
    {
        ASSERT_TRUE (script.run());
        MessagePumping::pump (settleMs);
    }

    // A point inside the other top-level window.
    juce::Point<int> inOtherWindow() const { return otherWindow->getScreenPosition() + juce::Point<int> (150, 150); }

    // FILE > Save Preset As... A menu window can end up below the host's window when the window
    // manager raises that one late (it raises on the press that opened the menu); the click on
    // the entry then misses, the script presses Escape and fails, and the menu is tried again.
    void openSaveBrowser()
    {
        const juce::Point<int> fileButton { 34, 17 };
        // The FILE menu opens below the button, 20 pixels an item; the second item.
        const juce::Point<int> saveAsItem { 40, 32 + 4 + 30 };

        for (int attempt = 0; attempt < 3; ++attempt)
        {
            if (XdoTool::Script().click (onScreen (fileButton)).wait (500).click (onScreen (saveAsItem)).run())
            {
                MessagePumping::pump (400);
                return;
            }

            MessagePumping::pump (500);
        }

        FAIL() << "FILE > Save Preset As... did not open the save browser";
    }

    // Clicks the other top-level window, which takes the X focus away from the plug-in.
    void focusAnotherWindow()
    {
        play (XdoTool::Script().click (inOtherWindow()), 100);
        ASSERT_TRUE (MessagePumping::pumpUntil ([this] { return ! HostEditorX11::hasKeyboardFocus (pluginWindow); }, 3000))
            << "the plug-in's window kept the keyboard focus";
    }

    // The plug-in's own parameter values as the host sees them, in the host's order.
    juce::Array<float> parameterValues() const
    {
        juce::Array<float> values;

        for (auto* parameter : plugin->getParameters())
            values.add (parameter->getValue());

        return values;
    }

    juce::Image capture() const { return HostEditorX11::capture (pluginWindow); }

    static bool samePixels (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds())
            return false;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;

        return true;
    }

    TemporaryHome home;
    juce::VST3PluginFormat format;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<juce::DocumentWindow> otherWindow;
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
