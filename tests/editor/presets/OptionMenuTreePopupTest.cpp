// These tests open real popup menus: run them in an X server (xvfb-run with a window manager).
#include "editor/presets/OptionMenuTreePopupSupport.h"
#include "editor/presets/OptionMenuTreeTestSupport.h"

#include "editor/presets/MovaraOptionMenuTree.h"

namespace
{
using Tree = Inspectable<MovaraOptionMenuTree>;

// Each test starts with A.mtxp as item 1, B.mtxp as item 2 and A current, with the label on the
// desktop holding the focus; the listener records the label text at the moment it is notified,
// which shows whether a notification comes before or after the label changes.
class OptionMenuTreePopup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = folders.presetRoot();
        ScratchFolders::addFile (root, "A.mtxp");
        ScratchFolders::addFile (root, "B.mtxp");

        tree = std::make_unique<Tree> ("presetMenu_");
        tree->setRootFolder (root.getFullPathName());
        tree->setWildcard ("*.mtxp");
        tree->setCurrentPath ("A.mtxp");
        tree->onTextChange = [this] { textsSeenByListener.add (tree->getText()); };
        showOnDesktop (*tree);
    }

    // Fails the test when every one of clickAndDrive's five clicks ends before all the steps have
    // run.
    void click (const std::vector<MenuDriver::Step>& steps, const std::function<void()>& beforeEachClick = {})
    {
        ASSERT_TRUE (clickAndDrive (*tree, steps, beforeEachClick));
    }

    // Declared first, so it is taken before the label is shown; members are destroyed in reverse
    // order, so it is released only after the label is gone.
    ScopedFocusLock focusLock;
    ScratchFolders folders;
    juce::File root;
    std::unique_ptr<Tree> tree;
    juce::StringArray textsSeenByListener;
};

TEST_F (OptionMenuTreePopup, PickNotifiesOnceBeforeTheLabelChanges)
{
    click (MenuDriver::pickEntry (2));

    EXPECT_EQ (textsSeenByListener, juce::StringArray ({ "A" }));
    EXPECT_EQ (tree->getText(), juce::String ("B"));
    EXPECT_EQ (tree->getCurrentItemId(), 2);
    EXPECT_EQ (tree->getCurrentPath(), juce::String ("B.mtxp"));
    EXPECT_EQ (tree->lastNotifiedPath_, juce::String ("B.mtxp"));
}

TEST_F (OptionMenuTreePopup, RepickingTheSameItemNotifiesOnlyWhenTheNameChanges)
{
    click (MenuDriver::pickEntry (2));
    textsSeenByListener.clear();

    // The label already shows it: nothing to tell.
    click (MenuDriver::pickEntry (2));
    EXPECT_TRUE (textsSeenByListener.isEmpty());

    // After the label was moved away without notification, the text change notifies, after it.
    tree->selectItem (1);
    click (MenuDriver::pickEntry (2));
    EXPECT_EQ (textsSeenByListener, juce::StringArray ({ "B" }));
    EXPECT_EQ (tree->getCurrentItemId(), 2);
}

TEST_F (OptionMenuTreePopup, ClosingWithoutPickChangesNothing)
{
    click ({ MenuDriver::dismiss() });

    EXPECT_TRUE (textsSeenByListener.isEmpty());
    EXPECT_EQ (tree->getText(), juce::String ("A"));
    EXPECT_EQ (tree->getCurrentItemId(), 1);
}

TEST_F (OptionMenuTreePopup, RescansWhileTheMenuIsOpenKeepItValid)
{
    // Runs as a step inside the open menu: with A deleted, the two path changes rescan the tree,
    // and A.mtxp, no longer in it, is still shown by name.
    auto rescanAfterRemoving = [this] {
        root.getChildFile ("A.mtxp").deleteFile();
        tree->setCurrentPath ("B.mtxp");
        tree->setCurrentPath ("A.mtxp");
    };

    // Runs before each click attempt, so a retry after a lost menu starts again from A and B.
    auto restoreA = [this] {
        ScratchFolders::addFile (root, "A.mtxp");
        tree->setCurrentPath ("A.mtxp");
    };

    // The menu still shows A and B; after the rescans B is item 1 and id 2 no longer exists.
    click ({ MenuDriver::press (juce::KeyPress::downKey), rescanAfterRemoving,
             MenuDriver::press (juce::KeyPress::downKey), MenuDriver::press (juce::KeyPress::returnKey) },
           restoreA);

    // Return picked the stale second entry, whose id 2 is now past the only item, so the pick has
    // no effect: no notification, and the label still shows A.
    EXPECT_TRUE (textsSeenByListener.isEmpty());
    EXPECT_EQ (tree->getNextItemId(), 2);
    EXPECT_EQ (tree->getText(), juce::String ("A"));
}

TEST_F (OptionMenuTreePopup, DeletingTheLabelWhileItsMenuIsOpenIsSafe)
{
    // The step destroys the label from inside its own menu's modal loop; clickAndDrive notices
    // through its SafePointer and reports success, so the test checks that this does not crash and
    // that the pointer is empty.
    click ({ [this] { tree.reset(); } });
    EXPECT_EQ (tree, nullptr);
}

TEST (OptionMenuTreePopupEmpty, ClickOnAnEmptyTreeShowsNoMenu)
{
    ScopedFocusLock focusLock;
    ScratchFolders folders;
    Tree tree ("tree");
    tree.setRootFolder (folders.presetRoot().getFullPathName());
    tree.setCurrentPath ("A.mtxp");
    int notifications = 0;
    tree.onTextChange = [&] { ++notifications; };
    showOnDesktop (tree);

    // Called directly, without a MenuDriver: with no items, no menu opens and no modal component
    // is left.
    tree.mouseDown (fakeClickOn (tree));

    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_EQ (notifications, 0);
    EXPECT_EQ (tree.getText(), juce::String ("A"));
}
} // namespace
