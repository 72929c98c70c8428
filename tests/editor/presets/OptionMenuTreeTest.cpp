/*
 * Tests how MovaraOptionMenuTree turns a folder of preset files into item ids and nested popup
 * menus, reading its internals through Inspectable. A scan visits each folder's subfolders before
 * its own files, so ids run depth first, and each folder's menu is stored once its scan ends, the
 * root's last. In entriesOf, a folder shows as "[name]", an item as its id and file name, and the
 * current item ends in " +". The tests also cover stepping with wrap-around, how set paths are
 * matched, name order, and empty, missing and looping folders.
 */
#include "editor/presets/OptionMenuTreeTestSupport.h"

#include "editor/presets/FileNameComparator.h"
#include "editor/presets/MovaraOptionMenuTree.h"

namespace
{
using Tree = Inspectable<MovaraOptionMenuTree>;

// Root with Init.mtxp, Keys (Soft, Bright, Old/Warm) and Drums (Room).
class ExampleTree : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = folders.presetRoot();
        for (auto* path : { "Init.mtxp", "Keys/Soft.mtxp", "Keys/Bright.mtxp", "Keys/Old/Warm.mtxp", "Drums/Room.mtxp" })
            ScratchFolders::addFile (root, path);

        tree.setRootFolder (root.getFullPathName());
        tree.setWildcard ("*.mtxp");
    }

    ScratchFolders folders;
    juce::File root;
    Tree tree { "presetMenu_" };
};

// Drums is scanned first, so Room gets id 1; in Keys the subfolder Old comes before the files, so
// Warm is 2, Bright 3 and Soft 4, and the root's own file Init is 5. Menus are numbered as their
// scans end: Drums 0, Old 1, Keys 2, root 3.
TEST_F (ExampleTree, GivesIdsDepthFirstAndFillsTheRootMenuLast)
{
    tree.setCurrentPath ("Keys/Soft.mtxp");

    ASSERT_EQ (tree.getNextItemId(), 6);
    const char* expectedPaths[] = { "Drums/Room.mtxp", "Keys/Old/Warm.mtxp", "Keys/Bright.mtxp", "Keys/Soft.mtxp", "Init.mtxp" };
    const char* expectedNames[] = { "Room", "Warm", "Bright", "Soft", "Init" };

    for (int i = 0; i < 5; ++i)
    {
        // getItemPath and getItemName take a zero-based index, one less than the item id, and give
        // the full path; an index outside the items gives an empty string.
        EXPECT_EQ (tree.getItemPath (i), root.getChildFile (expectedPaths[i]).getFullPathName()) << i;
        EXPECT_EQ (tree.getItemName (i), juce::String (expectedNames[i])) << i;
    }

    EXPECT_EQ (tree.getItemPath (5), juce::String());
    EXPECT_EQ (tree.getItemName (-1), juce::String());

    ASSERT_EQ (tree.numMenus_, 4);
    EXPECT_EQ (tree.entriesOf (0), juce::StringArray ({ "1 Room.mtxp" }));
    EXPECT_EQ (tree.entriesOf (1), juce::StringArray ({ "2 Warm.mtxp" }));
    EXPECT_EQ (tree.entriesOf (2), juce::StringArray ({ "[Old]", "3 Bright.mtxp", "4 Soft.mtxp +" }));
    EXPECT_EQ (tree.entriesOf (3), juce::StringArray ({ "[Drums]", "[Keys]", "5 Init.mtxp" }));

    EXPECT_EQ (tree.getCurrentItemId(), 4);
    EXPECT_EQ (tree.getText(), juce::String ("Soft"));
}

TEST_F (ExampleTree, StepsWithWrapAroundWithoutNotifying)
{
    int notifications = 0;
    tree.onTextChange = [&] { ++notifications; };
    tree.setCurrentPath ("Init.mtxp");
    ASSERT_EQ (tree.getCurrentItemId(), 5);

    // From the last id, 5, stepping forward wraps to 1; stepping back from 1 wraps to 5.
    tree.selectNextItem();
    EXPECT_EQ (tree.getCurrentItemId(), 1);
    EXPECT_EQ (tree.getCurrentPath(), nativePath ("Drums/Room.mtxp"));
    EXPECT_EQ (tree.getText(), juce::String ("Room"));

    tree.selectPreviousItem();
    EXPECT_EQ (tree.getCurrentItemId(), 5);
    EXPECT_EQ (tree.getCurrentPath(), juce::String ("Init.mtxp"));

    tree.selectPreviousItem();
    EXPECT_EQ (tree.getCurrentItemId(), 4);
    // Stepping changes the label without calling onTextChange or recording a notified path.
    EXPECT_EQ (notifications, 0);
    EXPECT_EQ (tree.lastNotifiedPath_, juce::String());
}

TEST_F (ExampleTree, StepsFromNoCurrentItemToTheFirstOrTheLast)
{
    tree.rescan();
    // rescan alone leaves no current item (id 0); stepping forward from there lands on the first
    // item and, in a second tree, stepping back lands on the last.
    ASSERT_EQ (tree.getCurrentItemId(), 0);
    tree.selectNextItem();
    EXPECT_EQ (tree.getCurrentItemId(), 1);

    Tree other ("other");
    other.setRootFolder (root.getFullPathName());
    other.setWildcard ("*.mtxp");
    other.rescan();
    other.selectPreviousItem();
    EXPECT_EQ (other.getCurrentItemId(), 5);
}

TEST_F (ExampleTree, SelectItemIgnoresIdsOutsideTheItems)
{
    tree.setCurrentPath ("Init.mtxp");

    // 6 is getNextItemId, one past the last item, so ids outside 1..5 are tried at both ends.
    for (int id : { 0, -1, 6 })
    {
        tree.selectItem (id);
        EXPECT_EQ (tree.getCurrentItemId(), 5) << id;
        EXPECT_EQ (tree.getText(), juce::String ("Init")) << id;
    }
}

TEST_F (ExampleTree, AcceptsEitherSeparatorAndStoresThePlatformOne)
{
    for (auto* path : { "Keys/Soft.mtxp", "Keys\\Soft.mtxp" })
    {
        // Starts each case from another item, so the checks show a fresh match rather than what
        // the previous case left.
        tree.setCurrentPath ("Init.mtxp");
        tree.setCurrentPath (path);
        EXPECT_EQ (tree.getCurrentPath(), nativePath ("Keys/Soft.mtxp")) << path;
        EXPECT_EQ (tree.getCurrentItemId(), 4) << path;
        EXPECT_EQ (tree.getText(), juce::String ("Soft")) << path;
    }
}

TEST_F (ExampleTree, PathsNotInTheTreeShowTheirNameAndKeepTheCurrentId)
{
    struct Case
    {
        const char* path;
        const char* shown;
    };
    // Matching is exact on letter case; a path that does not match keeps the id of the item that
    // was current before, shows its last path element without extension, and leaves no entry
    // marked current.
    const Case cases[] = {
        { "keys/soft.mtxp", "soft" }, // differs only in letter case
        { "Gone.mtxp", "Gone" },
        { "Keys/Old", "Old" }, // a folder, not an item
    };

    for (const auto& c : cases)
    {
        tree.setCurrentPath ("Keys/Bright.mtxp");
        tree.setCurrentPath (c.path);

        EXPECT_EQ (tree.getCurrentItemId(), 3) << c.path;
        EXPECT_EQ (tree.getText(), juce::String (c.shown)) << c.path;

        for (int menu = 0; menu < tree.numMenus_; ++menu)
            for (const auto& entry : tree.entriesOf (menu))
                EXPECT_FALSE (entry.endsWith ("+")) << c.path << ": " << entry;
    }

    // Stepping carries on from the item that was current before.
    tree.selectNextItem();
    EXPECT_EQ (tree.getCurrentItemId(), 4);
}

TEST_F (ExampleTree, RescanSeesFilesAddedSinceTheLastScan)
{
    tree.setCurrentPath ("Init.mtxp");
    ScratchFolders::addFile (root, "Another.mtxp");
    // The tree does not see files added after a scan until it rescans.
    EXPECT_EQ (tree.getNextItemId(), 6);

    EXPECT_TRUE (tree.rescan());
    EXPECT_EQ (tree.getNextItemId(), 7);
    // Another.mtxp sorts before Init.mtxp and takes id 5; Init is still current, now with id 6.
    EXPECT_EQ (tree.entriesOf (tree.numMenus_ - 1),
               juce::StringArray ({ "[Drums]", "[Keys]", "5 Another.mtxp", "6 Init.mtxp +" }));
}

TEST_F (ExampleTree, MenuStoreGrowsForFoldersAddedAfterTheCount)
{
    tree.rescan();
    ScratchFolders::addFile (root, "Late/New.mtxp");

    bool found = false;
    // A folder added after the last rescan gets its menu stored at index 4, past the four the
    // rescan made, and its item is numbered after the five already given, as 6.
    const int index = tree.scanFolder (root.getChildFile ("Late").getFullPathName(), false, found);

    EXPECT_EQ (index, 4);
    EXPECT_EQ (tree.entriesOf (index), juce::StringArray ({ "6 New.mtxp" }));
}

TEST (OptionMenuTree, ListsHiddenFilesInNaturalOrderAndMatchesOnlyTheWildcard)
{
    ScratchFolders folders;
    const auto root = folders.presetRoot();
    for (auto* name : { "Preset 10.mtxp", "Preset 2.mtxp", "Beta.mtxp", "alpha.mtxp", ".hidden.mtxp", "notes.txt" })
        ScratchFolders::addFile (root, name);

    Inspectable<MovaraOptionMenuTree> tree ("tree");
    tree.setRootFolder (root.getFullPathName());
    tree.setWildcard ("*.mtxp");
    tree.rescan();

    // Hidden files are listed, letter case does not decide the order, and digits compare as
    // numbers, so 2 comes before 10; notes.txt does not match.
    EXPECT_EQ (tree.entriesOf (tree.numMenus_ - 1),
               juce::StringArray ({ "1 .hidden.mtxp", "2 alpha.mtxp", "3 Beta.mtxp", "4 Preset 2.mtxp", "5 Preset 10.mtxp" }));

    tree.setWildcard ("*.txt;*.mtxp");
    tree.rescan();
    // With two patterns joined by ';', all six files match, so ids 1 to 6 are given.
    EXPECT_EQ (tree.getNextItemId(), 7);
}

TEST (OptionMenuTree, FileNameComparatorOrdersNaturally)
{
    const auto folder = juce::File ("/presets");
    FileNameComparator comparator;
    EXPECT_LT (comparator.compareElements (folder.getChildFile ("Preset 2.mtxp"), folder.getChildFile ("Preset 10.mtxp")), 0);
    EXPECT_LT (comparator.compareElements (folder.getChildFile ("alpha.mtxp"), folder.getChildFile ("Beta.mtxp")), 0);
    // a.mtxp sorts after _a.mtxp, and names that differ only in letter case compare as equal.
    EXPECT_GT (comparator.compareElements (folder.getChildFile ("a.mtxp"), folder.getChildFile ("_a.mtxp")), 0);
    EXPECT_EQ (comparator.compareElements (folder.getChildFile ("Same.mtxp"), folder.getChildFile ("same.mtxp")), 0);
}

TEST (OptionMenuTree, EmptySubFolderIsAnInactiveEntryWithoutId)
{
    ScratchFolders folders;
    const auto root = folders.presetRoot();
    ScratchFolders::addFile (root, "A.mtxp");
    root.getChildFile ("Empty").createDirectory();
    ScratchFolders::addFile (root, "Texts/readme.txt");

    Inspectable<MovaraOptionMenuTree> tree ("tree");
    tree.setRootFolder (root.getFullPathName());
    tree.setWildcard ("*.mtxp");
    tree.setCurrentPath ("A.mtxp");

    // Empty and Texts both get a submenu entry with no active items; neither takes an id, so A
    // gets id 1.
    EXPECT_EQ (tree.getNextItemId(), 2);
    EXPECT_EQ (tree.entriesOf (tree.numMenus_ - 1), juce::StringArray ({ "[Empty]", "[Texts]", "1 A.mtxp +" }));

    for (juce::PopupMenu::MenuItemIterator it (*tree.menus_[tree.numMenus_ - 1]); it.next();)
    {
        if (it.getItem().subMenu != nullptr)
        {
            EXPECT_FALSE (it.getItem().subMenu->containsAnyActiveItems());
        }
    }
}

TEST (OptionMenuTree, WithoutSubFoldersOnlyTheRootFilesAreListed)
{
    ScratchFolders folders;
    const auto root = folders.presetRoot();
    ScratchFolders::addFile (root, "A.mtxp");
    ScratchFolders::addFile (root, "Sub/B.mtxp");

    Inspectable<MovaraOptionMenuTree> tree ("tree");
    tree.setRootFolder (root.getFullPathName());
    tree.setSearchSubfolders (false);
    tree.rescan();

    // Only the root menu is made, and Sub does not appear in it even as an entry.
    EXPECT_EQ (tree.numMenus_, 1);
    EXPECT_EQ (tree.entriesOf (0), juce::StringArray ({ "1 A.mtxp" }));
}

TEST (OptionMenuTree, MissingRootYieldsNoItemsAndStepsDoNothing)
{
    ScratchFolders folders;
    Inspectable<MovaraOptionMenuTree> tree ("tree");
    tree.setRootFolder (folders.presetRoot().getChildFile ("Nowhere").getFullPathName());
    tree.setCurrentPath ("Init.mtxp");

    EXPECT_EQ (tree.getNextItemId(), 1);
    // The root menu is still made, just empty, so menus_[numMenus_ - 1] is valid; the label shows
    // the set path's name although no such file exists.
    EXPECT_EQ (tree.menus_[tree.numMenus_ - 1]->getNumItems(), 0);
    EXPECT_EQ (tree.getText(), juce::String ("Init"));

    tree.selectNextItem();
    tree.selectPreviousItem();
    // With no items, stepping leaves the id at 0 and the path as it was set.
    EXPECT_EQ (tree.getCurrentItemId(), 0);
    EXPECT_EQ (tree.getCurrentPath(), juce::String ("Init.mtxp"));
}

TEST (OptionMenuTree, LinkBackToAnOuterFolderDoesNotLoopForever)
{
    ScratchFolders folders;
    const auto root = folders.presetRoot();
    ScratchFolders::addFile (root, "A.mtxp");
    ScratchFolders::addFile (root, "Sub/B.mtxp");
    ASSERT_TRUE (root.createSymbolicLink (root.getChildFile ("Sub/Loop"), false));

    Inspectable<MovaraOptionMenuTree> tree ("tree");
    tree.setRootFolder (root.getFullPathName());
    tree.setWildcard ("*.mtxp");
    tree.rescan();

    // The link from Sub back to the root adds no items: B in Sub gets id 1, A in the root gets id
    // 2, and the next id is 3.
    EXPECT_EQ (tree.getNextItemId(), 3);
    EXPECT_EQ (tree.entriesOf (tree.numMenus_ - 1), juce::StringArray ({ "[Sub]", "2 A.mtxp" }));
}

TEST (OptionMenuTree, StartsEmptyCentredWhiteAndNotEditable)
{
    ScratchFolders folders;
    Inspectable<MovaraOptionMenuTree> tree ("presetMenu_");

    EXPECT_EQ (tree.getName(), juce::String ("presetMenu_"));
    EXPECT_EQ (tree.getText(), juce::String());
    EXPECT_EQ (tree.getJustificationType(), juce::Justification (juce::Justification::centred));
    EXPECT_EQ (tree.findColour (juce::Label::textColourId), juce::Colour (0xffffffff));
    EXPECT_FALSE (tree.isEditable());
    EXPECT_EQ (tree.getCurrentItemId(), 0);
    EXPECT_EQ (tree.getNextItemId(), 1);
}
} // namespace
