// These tests open real popup menus: run them in an X server (xvfb-run with a window manager).
#include "editor/presets/OptionMenuTreePopupSupport.h"
#include "editor/presets/OptionMenuTreeTestSupport.h"

#include "editor/presets/MovaraPresetMenu.h"

namespace
{
class Menu : public Inspectable<MovaraPresetMenu>
{
public:
    using Inspectable<MovaraPresetMenu>::Inspectable;
    using MovaraPresetMenu::modified_;
};

TEST (PresetMenuPopup, RepickingTheMarkedPresetReloadsItAndThenClearsTheMark)
{
    ScopedFocusLock focusLock;
    ScratchFolders folders;
    const auto root = folders.presetRoot();
    ScratchFolders::addFile (root, "A.mtxp");
    ScratchFolders::addFile (root, "B.mtxp");

    Menu menu ("presetMenu_");
    menu.setRootFolder (root.getFullPathName());
    menu.setWildcard ("*.mtxp");
    menu.setCurrentPath ("A.mtxp");

    std::vector<bool> markSeenByListener;
    menu.onTextChange = [&] { markSeenByListener.push_back (menu.modified_); };
    showOnDesktop (menu);

    // First pick of B: the path differs from the last notified one.
    ASSERT_TRUE (clickAndDrive (menu, MenuDriver::pickEntry (2)));
    menu.markModified();
    ASSERT_EQ (menu.getText(), juce::String ("B*"));

    // Same item again: the text changes from the marked name, so the listener (which reloads
    // the preset) runs, and only afterwards is the mark cleared.
    ASSERT_TRUE (clickAndDrive (menu, MenuDriver::pickEntry (2)));
    EXPECT_EQ (markSeenByListener, (std::vector<bool> { false, true }));
    EXPECT_EQ (menu.getText(), juce::String ("B"));
    EXPECT_FALSE (menu.modified_);

    // Closing without a pick keeps the mark.
    menu.markModified();
    ASSERT_TRUE (clickAndDrive (menu, { MenuDriver::dismiss() }));
    EXPECT_TRUE (menu.modified_);
    EXPECT_EQ (menu.getText(), juce::String ("B*"));
}
} // namespace
