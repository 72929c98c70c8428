// A click outside an open popup menu closes the menu and does nothing else: the control under
// the pointer must not move, even though the press lands on the plug-in's window.
#include "HostedEditorFixture.h"
#include "support/ImageComparison.h"
#include "support/SpawnedProgram.h"

namespace
{
struct MenuDismissCase
{
    const char* name;
    // Clicks that open the save browser first (none for a menu on the panel).
    bool inSaveBrowser;
    // Where the click that opens the menu goes, and where the click that closes it goes.
    juce::Point<int> menuOpener;
    juce::Point<int> dismissAt;
    // A spot where a click does nothing, even one that got past the menu: it closes the menu
    // opened again to show that the plug-in has handled every event before it.
    juce::Point<int> harmless;
    // A part of the window left out of the comparison: the file-name box's caret blinks.
    juce::Rectangle<int> blinking;
};

// Places in the editor's window, clear of the menus that open there.
const juce::Point<int> fileButton { 34, 17 };
const juce::Point<int> presetName { 163, 16 };
// A spot of the panel with nothing on it.
const juce::Point<int> bareSpot { 310, 300 };
const juce::Point<int> band1FaderLow { 50, 250 };
const juce::Point<int> footswitch { 265, 405 };
// In the save browser: the arrow of the chooser's folder box (its text part is for typing a
// path; the arrow opens a menu) and CANCEL.
const juce::Point<int> folderBox { 240, 74 };
const juce::Point<int> cancelButton { 245, 411 };
const juce::Point<int> browserTitle { 150, 18 };
const juce::Rectangle<int> fileNameBox { 70, 308, 234, 22 };

std::ostream& operator<< (std::ostream& out, const MenuDismissCase& c)
{
    return out << c.name;
}

class HostEditorMenuDismiss : public HostedEditorFixture,
                              public ::testing::WithParamInterface<MenuDismissCase>
{
protected:
    // No popup menu of the plug-in shows. A search that a window closing under it stopped with
    // an X error reads as none found, so none must be found twice in a row.
    static bool noMenuShows()
    {
        const auto found = [] {
            return SpawnedProgram::run ({ "/usr/bin/xdotool", "search", "--onlyvisible", "--name", "^menu$" }, 5000) == 0;
        };

        return ! found() && (juce::Thread::sleep (100), ! found());
    }

    static void waitUntilNoMenuShows()
    {
        ASSERT_TRUE (MessagePumping::pumpUntil (noMenuShows, 20000)) << "a menu stayed open";
    }
};
} // namespace

TEST_P (HostEditorMenuDismiss, TheClickThatClosesTheMenuChangesNothingBeneath)
{
    const auto& c = GetParam();

    // A click on the plug-in first, so that the window manager's focus changes are over before
    // the menu opens: a JUCE menu closes itself when its window loses the focus meanwhile.
    play (XdoTool::Script().click (onScreen (bareSpot)));

    if (c.inSaveBrowser)
        openSaveBrowser();

    const auto valuesBefore = parameterValues();
    auto picture = capture();
    picture.clear (c.blinking);

    // Open the menu, then, once it shows, click beside it; one script, since the menu's loop
    // holds this program's loop until it closes. On a busy machine a menu can take far longer
    // than usual to show, and a click before that would be an ordinary click on the control.
    // On a loaded machine a menu now and then closes itself as it opens (the window manager
    // is still moving the focus); the script then never finds it, clicks nothing beside it and
    // is stopped, and the menu is opened again.
    bool played = false;
    for (int attempt = 0; attempt < 3 && ! played; ++attempt)
        played = XdoTool::Script().click (onScreen (c.menuOpener)).waitForWindowNamed ("^menu$").wait (300).click (onScreen (c.dismissAt)).run (8000);

    ASSERT_TRUE (played) << "the menu did not show";
    ASSERT_NO_FATAL_FAILURE (waitUntilNoMenuShows());

    // The menu may close before the plug-in has read the press beside it (JUCE closes it when
    // the window manager moves the focus on that press), so a wrong effect could still come.
    // The plug-in reads its X events in order: once a later click has opened the menu again,
    // every event of the click beside it has been handled. Opening it is only the sign, not
    // what is checked, so it is tried again when the menu closed itself as it opened (as
    // above).
    bool reopened = false;
    for (int attempt = 0; attempt < 3 && ! reopened; ++attempt)
    {
        ASSERT_NO_FATAL_FAILURE (waitUntilNoMenuShows());
        reopened = XdoTool::Script().click (onScreen (c.menuOpener)).waitForWindowNamed ("^menu$").wait (300).click (onScreen (c.harmless)).run (8000);
    }

    ASSERT_TRUE (reopened) << "the menu did not open again after the click beside it (did that click close or move what opens it?)";
    ASSERT_NO_FATAL_FAILURE (waitUntilNoMenuShows());

    EXPECT_EQ (parameterValues(), valuesBefore) << "a parameter changed";

    // The plug-in repaints what the menus covered in its own time.
    juce::Image after;
    const auto looksAsBefore = [&] {
        after = capture();
        after.clear (c.blinking);
        return ImageComparison::samePixels (after, picture);
    };
    EXPECT_TRUE (MessagePumping::pumpUntil (looksAsBefore, 10000)) << "the editor looks different (a control moved or a panel opened or closed)";
}

INSTANTIATE_TEST_SUITE_P (HostEditorMenus, HostEditorMenuDismiss,
                          ::testing::Values (MenuDismissCase { "FileMenuOverFader", false, fileButton, band1FaderLow, bareSpot, {} },
                                             MenuDismissCase { "FileMenuOverFootswitch", false, fileButton, footswitch, bareSpot, {} },
                                             MenuDismissCase { "PresetMenuOverFader", false, presetName, band1FaderLow, bareSpot, {} },
                                             MenuDismissCase { "PresetMenuOverFootswitch", false, presetName, footswitch, bareSpot, {} },
                                             MenuDismissCase { "FolderMenuOverCancel", true, folderBox, cancelButton, browserTitle, fileNameBox }),
                          [] (const auto& info) { return std::string (info.param.name); });
