// Opening the manual, the preset folder and the web site from the built plug-in in a host, on a
// desktop where nothing can open them: the editor in a host's window with a window manager,
// clicked with real X events (xdotool), PATH pointed at a folder of the test's own.
// Needs an X server with a window manager (xvfb-run with openbox) and xdotool.
#include "HostedPluginFixture.h"
#include "XdoTool.h"
#include "support/LauncherTestSupport.h"
#include "support/ScopedEnvironmentVariable.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <iostream>

namespace
{
using MessagePumping::pump;
using MessagePumping::pumpUntil;

using LauncherTestSupport::zombieChildren;

// A child that the plug-in leaves unreaped stays a zombie for good; the test's own helpers
// (xdotool) are reaped a moment after they exit, so one may still show right after a script.
bool noZombieStays()
{
    return pumpUntil ([] { return zombieChildren() == 0; }, 10000);
}

// The user manual where the plug-in looks for it, in the machine-wide data folder: left alone
// when it is installed, else a stand-in, removed afterwards with the folders that hold nothing
// else. A stand-in left by a run that was killed is recognised by its text and removed too.
struct InstalledManual
{
    InstalledManual()
    {
        if (! file.existsAsFile())
            file.getParentDirectory().createDirectory() && file.replaceWithText (standInText, false, false, "\n");
    }

    ~InstalledManual()
    {
        if (! isStandIn())
            return;

        file.deleteFile();

        // Deleting a folder that is not empty fails, and leaves it as it is.
        for (auto folder = file.getParentDirectory(); folder != juce::File ("/opt"); folder = folder.getParentDirectory())
            if (! folder.deleteFile())
                break;
    }

    bool isThere() const { return file.existsAsFile(); }
    bool isStandIn() const { return file.existsAsFile() && file.getSize() < 100 && file.loadFileAsString() == standInText; }

    static constexpr const char* standInText = "%PDF-1.4\n% a stand-in for the user manual, made by a test\n";
    const juce::File file { "/opt/Movara/User Manuals/PondrelTX5148 Manual.pdf" };
};

// The option menu's items, by where they sit below the FILE button (4, 3, 60 x 29): the menu
// opens under it with a 2-pixel border, 20-pixel items and 10-pixel separators.
enum class MenuItem
{
    presetFolder = 2 + 20 + 20 + 10 + 10,
    userManual = 2 + 20 + 20 + 10 + 20 + 10 + 10,
    website = 2 + 20 + 20 + 10 + 20 + 10 + 20 + 10 + 10
};

class HostEditorLauncher : public HostedPluginFixture
{
protected:
    void SetUp() override
    {
        if (! HostEditorX11::isAvailable())
            GTEST_SKIP() << "no X server";

        if (! XdoTool::isAvailable())
            GTEST_SKIP() << "no xdotool";

        bin.createDirectory();
        presetRoot().createDirectory();

        ASSERT_NO_FATAL_FAILURE (loadPlugin());
        ASSERT_NO_FATAL_FAILURE (showEditor());

        origin = HostEditorX11::screenPosition (pluginWindow);
        panel = HostEditorX11::capture (pluginWindow);
        ASSERT_TRUE (panel.isValid());
    }

    void TearDown() override
    {
        HostedPluginFixture::TearDown();
        folder.deleteRecursively();
    }

    // Clicks FILE, then the item in the menu that opens, as a user does, until `happened` holds.
    // The plug-in's menu runs a modal loop inside this thread's message loop, so xdotool plays
    // the whole gesture on its own (and waits for the menu to show) while this thread keeps the
    // messages going. A menu opened while the window manager is still moving the focus can
    // close at once, and one can miss the click on its item: a last click on a bare part of the
    // panel closes a menu still open (nothing on the panel or on the alert reacts there), one
    // that opens too late for it is closed by the script's watchdog, and the pick is tried again.
    bool pickFromFileMenu (MenuItem item, const std::function<bool()>& happened)
    {
        const juce::Point<int> bareSpot { 15, 80 }, fileButton { 4 + 30, 3 + 15 }, entry { 4 + 40, 3 + 29 + (int) item };

        for (int attempt = 0; attempt < 3; ++attempt)
        {
            // The same bare spot first, so that the window has the focus.
            XdoTool::Script().click (origin + bareSpot).run();
            pump (300);

            const bool played = XdoTool::Script()
                                    .click (origin + fileButton)
                                    .waitForWindowNamed ("^menu$")
                                    .wait (500)
                                    .click (origin + entry)
                                    .wait (1000)
                                    .click (origin + bareSpot)
                                    .run (10000);

            // After a script that failed, no more waiting outside one: a click that the
            // plug-in reads late would open a menu that nothing closes.
            if (played ? pumpUntil (happened, 3000) : happened())
                return true;
        }

        return false;
    }

    // The alert covers the whole panel with its own picture: most of the window changes.
    bool alertIsShown()
    {
        const auto now = HostEditorX11::capture (pluginWindow);
        int changed = 0, total = 0;

        for (int y = 0; y < now.getHeight(); y += 5)
            for (int x = 0; x < now.getWidth(); x += 5, ++total)
                if (now.getPixelAt (x, y) != panel.getPixelAt (x, y))
                    ++changed;

        return changed * 2 > total;
    }

    void closeAlert()
    {
        // Its one button, OK, at (97, 307) sized 132 x 51. The alert keeps it disabled for a
        // moment after it shows, and on a loaded machine that moment can outlast the first
        // click: a user clicks again then, and so does the test.
        bool closed = false;

        for (int attempt = 0; attempt < 3 && ! closed; ++attempt)
        {
            ASSERT_TRUE (XdoTool::Script().click (origin + juce::Point<int> { 163, 332 }).run());
            closed = pumpUntil ([this] { return ! alertIsShown(); }, 3000);
        }

        EXPECT_TRUE (closed) << "OK closes the alert";
    }

    // The user manual first, when it is in place: the machine-wide folder need not be the
    // test's to write. The other two need nothing outside the test's own folders.
    std::vector<MenuItem> itemsToTry() const
    {
        if (manual.isThere())
            return { MenuItem::userManual, MenuItem::presetFolder, MenuItem::website };

        std::cout << "[   NOTE   ] no user manual in " << manual.file.getFullPathName() << ", and it cannot be put there: not tried\n";
        return { MenuItem::presetFolder, MenuItem::website };
    }

    // An xdg-open that notes what it was given and ends with `exitCode`.
    void addXdgOpen (int exitCode)
    {
        LauncherTestSupport::writeStandInOpener (bin.getChildFile ("xdg-open"), log, exitCode);
    }

    const juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("pondrel-host-launcher-" + juce::Uuid().toString()) };
    const juce::File bin { folder.getChildFile ("bin") };
    const juce::File log { folder.getChildFile ("opened.txt") };
    InstalledManual manual;
    juce::Point<int> origin;
    juce::Image panel;
};
} // namespace

TEST_F (HostEditorLauncher, WithNothingToOpenThemTheMenuItemsShowTheAlertAndLeaveNoProcess)
{
    const ScopedEnvironmentVariable path ("PATH", bin.getFullPathName());

    for (auto item : itemsToTry())
    {
        EXPECT_TRUE (pickFromFileMenu (item, [this] { return alertIsShown(); })) << "no alert for the item at " << (int) item;
        EXPECT_TRUE (noZombieStays()) << "item at " << (int) item;
        closeAlert();
    }
}

TEST_F (HostEditorLauncher, AnOpenerThatFindsNoViewerShowsTheAlert)
{
    const ScopedEnvironmentVariable path ("PATH", bin.getFullPathName());
    addXdgOpen (3); // "a required tool could not be found"

    const auto item = itemsToTry()[0];
    EXPECT_TRUE (pickFromFileMenu (item, [this] { return alertIsShown(); })) << "no alert";
    const auto target = item == MenuItem::userManual ? manual.file : presetRoot();
    EXPECT_EQ (log.loadFileAsString(), target.getFullPathName() + "\n") << "xdg-open was given the file";
    EXPECT_TRUE (noZombieStays());
}
