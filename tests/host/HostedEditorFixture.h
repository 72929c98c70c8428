#pragma once

// The built plug-in's editor embedded in a host window, as a DAW shows it, next to a second
// top-level window that stands for the rest of the DAW: a click there takes the X focus away
// from the plug-in, as working in another window does. Input comes as real X events from
// xdotool, so the window manager (openbox under tests/support/run-in-x, with its default
// click-to-focus) moves the focus about as on a desktop. Needs an X server and xdotool.
#include "HostedPluginFixture.h"
#include "XdoTool.h"
#include "support/ImageComparison.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_extra/juce_gui_extra.h>

class HostedEditorFixture : public HostedPluginFixture
{
protected:
    void SetUp() override
    {
        if (! HostEditorX11::isAvailable() || ! XdoTool::isAvailable())
            GTEST_SKIP() << "no X server or no xdotool";

        HostEditorX11::keysDoNotRepeat();

        // One preset, so that the preset menu has an entry to show.
        presetRoot().createDirectory();
        ASSERT_TRUE (juce::File (PONDREL_TEST_DATA_DIR).getChildFile ("patch/default-preset.mtxp").copyFileTo (presetRoot().getChildFile ("Warm.mtxp")));

        ASSERT_NO_FATAL_FAILURE (loadPlugin());
        plugin->prepareToPlay (sampleRate, blockSize);

        otherWindow = std::make_unique<juce::DocumentWindow> ("Another window", juce::Colours::darkgrey, 0);
        otherWindow->setUsingNativeTitleBar (true);
        otherWindow->setContentOwned (new juce::Component(), false);
        otherWindow->getContentComponent()->setSize (300, 200);
        otherWindow->setTopLeftPosition (700, 100);
        otherWindow->setVisible (true);

        ASSERT_NO_FATAL_FAILURE (showEditor());
    }

    void TearDown() override
    {
        // The plug-in's window first, then the other one.
        closeEditor();
        otherWindow.reset();
        HostedPluginFixture::TearDown();
    }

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

    // FILE > Save Preset As..., and a wait until the save browser shows its name box. A menu
    // window can end up below the host's window when the window manager raises that one late (it
    // raises on the press that opened the menu); the click on the entry then misses, the script
    // presses Escape and fails, and the menu is tried again.
    void openSaveBrowser()
    {
        const juce::Point<int> fileButton { 34, 17 };
        // The FILE menu opens below the button, 20 pixels an item; the second item.
        const juce::Point<int> saveAsItem { 40, 32 + 4 + 30 };
        const juce::Rectangle<int> fileNameBox { 70, 308, 234, 22 };

        // Opening the browser is the set-up, not what these tests check: on a loaded machine a
        // click on the menu item now and then closes the menu without choosing the item, so the
        // gesture is made again, and every attempt that failed is named.
        juce::StringArray failures;

        for (int attempt = 0; attempt < 3; ++attempt)
        {
            const auto before = picture (fileNameBox);

            if (! XdoTool::Script().click (onScreen (fileButton)).waitForWindowNamed ("^menu$").wait (300).click (onScreen (saveAsItem)).run())
            {
                failures.add ("the click script failed");
                continue;
            }

            const auto shown = waitForPictureChange (fileNameBox, before, "the save browser's name box to show");

            if (shown)
                return;

            failures.add (shown.message());
        }

        FAIL() << "FILE > Save Preset As... did not open the save browser: " << failures.joinIntoString ("; ");
    }

    // A part of the plug-in's window as the X server shows it.
    juce::Image picture (juce::Rectangle<int> area) const
    {
        return capture().getClippedImage (area).createCopy();
    }

    // Waits until that part of the window looks different from the picture taken before.
    ::testing::AssertionResult waitForPictureChange (juce::Rectangle<int> area, const juce::Image& before, const std::string& what) const
    {
        return WaitFor::condition ([&] { return ! ImageComparison::samePixels (picture (area), before); }, what);
    }

    // Clicks the other top-level window, which takes the X focus away from the plug-in. A busy
    // machine's window manager can take seconds to act on the click, hence the long wait.
    void focusAnotherWindow()
    {
        const auto windowOf = [] (juce::Component& c) { return (HostEditorX11::WindowId) c.getPeer()->getNativeHandle(); };
        HostEditorX11::FocusRecorder focus ({ { pluginWindow, "plug-in" }, { windowOf (*window), "host" }, { windowOf (*otherWindow), "other window" } });
        play (XdoTool::Script().click (inOtherWindow()), 0);
        ASSERT_TRUE (WaitFor::condition ([this] { return ! HostEditorX11::hasKeyboardFocus (pluginWindow); },
                                         "the plug-in's window to lose the keyboard focus to a click on another window", 30000))
            << "X focus changes:\n"
            << focus.events();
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

    std::unique_ptr<juce::DocumentWindow> otherWindow;
};
