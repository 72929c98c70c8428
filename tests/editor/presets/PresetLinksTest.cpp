/*
 * Tests that symbolic links placed inside the preset root act as ordinary entries. Presets reached
 * through a linked folder or a linked file are listed, loaded and shown without a mark. Saving
 * into a linked folder writes into its target, while saving onto a linked file replaces the link.
 * The PresetLinks fixture builds the root, the outside targets and both links before each test,
 * giving each target its own band 1 value so a load is identified by reading band 1 back. Further
 * tests refuse paths that climb out of the root, end link loops, and keep the default preset
 * installer from copying links.
 */
#include "editor/presets/OptionMenuTreeTestSupport.h"
#include "editor/presets/PresetFileTestSupport.h"

#include "editor/presets/MovaraDefaultPresetInstaller.h"
#include "editor/presets/MovaraPresetMenu.h"
#include "engine/PondrelTX5148AudioProcessor.h"

namespace
{
// Adds modified_ to the members Inspectable opens, so the tests read the mark flag directly
// instead of parsing the label.
class Menu : public Inspectable<MovaraPresetMenu>
{
public:
    using Inspectable<MovaraPresetMenu>::Inspectable;
    using MovaraPresetMenu::modified_;
};

// A preset root holding a linked folder (a shared preset folder elsewhere) and a linked preset
// file, both pointing out of the root, as a user sets them up.
class PresetLinks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = folders.presetRoot();
        root.createDirectory();
        // The root is created before the menu is pointed at it, and the wildcard limits the menu's
        // scan to .mtxp files.
        menu.setRootFolder (root.getFullPathName());
        menu.setWildcard ("*.mtxp");

        // Both targets live under outside(), beyond the root, so the links are the only way the
        // menu can reach them.
        shared = folders.outside().getChildFile ("Shared");
        // The distinct values 0.25 and 0.75 tell which target a later load actually read.
        sharedPreset = write (shared.getChildFile ("Warm.mtxp"), 0.25f);
        linkTarget = write (folders.outside().getChildFile ("Target.mtxp"), 0.75f);
        // The false argument is overwriteExisting. ASSERT stops the test when the platform cannot
        // make links, since every later check depends on them.
        ASSERT_TRUE (shared.createSymbolicLink (root.getChildFile ("Shared"), false));
        ASSERT_TRUE (linkTarget.createSymbolicLink (root.getChildFile ("Linked.mtxp"), false));
    }

    juce::File write (const juce::File& file, float band1Value)
    {
        // stateXmlWithBand1 restores the processor's own band 1, so writing a target leaves the
        // fixture's processor unchanged.
        return writePresetFile (*stateXmlWithBand1 (processor, band1Value), file);
    }

    float band1() const { return processor.freqLevel1Parameter->get(); }

    // Members are destroyed in reverse order, so the scratch folders outlive the menu and the
    // processor.
    ScratchFolders folders;
    juce::File root, shared, sharedPreset, linkTarget;
    PondrelTX5148AudioProcessor processor;
    Menu menu { "presetMenu_" };
};
}

TEST_F (PresetLinks, PresetsReachedThroughLinksAreListedLoadedAndUnmarked)
{
    // The third case spells the same file with "\", so the loader must accept either separator.
    const struct
    {
        const char* path;
        float band1;
        const char* name;
    } cases[] = {
        { "Shared/Warm.mtxp", 0.25f, "Warm" },
        { "Linked.mtxp", 0.75f, "Linked" },
        { "Shared\\Warm.mtxp", 0.25f, "Warm" }, // as a project saved on Windows holds it
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.path);
        EXPECT_EQ (menu.loadPreset (&processor, c.path), 1);
        EXPECT_NEAR (band1(), c.band1, 1.0e-5f);

        // Right after a load the processor matches the file, so the check adds no mark. The label
        // takes the link's own name ("Linked"), not the target's ("Target").
        menu.setCurrentPath (c.path);
        menu.checkPresetModified (&processor);
        EXPECT_EQ (menu.getText(), juce::String (c.name));
        EXPECT_FALSE (menu.modified_);
    }

    // Ids start at 1, so this counts listed items: Warm through Shared, and Linked.
    EXPECT_EQ (menu.getNextItemId() - 1, 2);
}

TEST_F (PresetLinks, SavingIntoALinkedFolderWritesThere)
{
    processor.freqLevel1Parameter->setValueNotifyingHost (0.4f);
    menu.savePreset (&processor, root.getChildFile ("Shared").getChildFile ("New.mtxp").getFullPathName());

    EXPECT_TRUE (shared.getChildFile ("New.mtxp").existsAsFile());
    EXPECT_EQ (menu.getText(), juce::String ("New"));
    EXPECT_FALSE (menu.modified_);
}

TEST_F (PresetLinks, SavingOntoALinkedFileReplacesTheLinkAndLeavesItsTarget)
{
    juce::MemoryBlock targetBefore;
    ASSERT_TRUE (linkTarget.loadFileAsData (targetBefore));
    processor.freqLevel1Parameter->setValueNotifyingHost (0.1f);

    // The relative name resolves inside the root to the link itself.
    menu.savePreset (&processor, "Linked.mtxp");

    juce::MemoryBlock targetAfter;
    ASSERT_TRUE (linkTarget.loadFileAsData (targetAfter));
    EXPECT_EQ (targetAfter, targetBefore);

    const auto linked = root.getChildFile ("Linked.mtxp");
    // The save wrote a regular file where the link was, and the target's bytes stayed the same.
    EXPECT_FALSE (linked.isSymbolicLink());
    EXPECT_TRUE (linked.existsAsFile());
    EXPECT_EQ (menu.loadPreset (&processor, "Linked.mtxp"), 1);
    EXPECT_NEAR (band1(), 0.1f, 1.0e-5f);
    EXPECT_EQ (menu.getText(), juce::String ("Linked"));
}

TEST_F (PresetLinks, PathsThatClimbOutOfTheRootStayMissing)
{
    // A preset right beside the root, reachable by ".." and by its absolute path.
    const auto beside = write (root.getParentDirectory().getChildFile ("Beside.mtxp"), 0.9f);
    const auto besideText = beside.loadFileAsString();
    processor.freqLevel1Parameter->setValueNotifyingHost (0.5f);

    // Four ways out: a plain "..", climbing through the linked folder (Shared/.. is the root, and
    // the next .. leaves it), the "\" spelling, and the absolute path.
    for (const auto& path : { juce::String ("../Beside.mtxp"), juce::String ("Shared/../../Beside.mtxp"),
                              juce::String ("..\\Beside.mtxp"), beside.getFullPathName() })
    {
        SCOPED_TRACE (path);
        EXPECT_EQ (menu.loadPreset (&processor, path), 0);
        EXPECT_NEAR (band1(), 0.5f, 1.0e-5f);

        menu.setCurrentPath (path);
        EXPECT_EQ (menu.getText(), juce::String ("Beside*"));

        // The save is refused as well, which the unchanged text of Beside.mtxp proves.
        menu.savePreset (&processor, path);
        EXPECT_EQ (beside.loadFileAsString(), besideText);
    }
}

TEST_F (PresetLinks, LinkLoopsEnd)
{
    // A folder that links back to the root, and one that links to itself.
    ASSERT_TRUE (root.createSymbolicLink (root.getChildFile ("Loop"), false));
    ASSERT_TRUE (root.getChildFile ("Self").createSymbolicLink (root.getChildFile ("Self"), false));

    menu.setCurrentPath ("Linked.mtxp");
    EXPECT_EQ (menu.getText(), juce::String ("Linked"));
    // A bound on the item count shows that the scan stopped despite both loops.
    EXPECT_LT (menu.getNextItemId(), 100);

    // Two passes through Loop still land inside the root. Self resolves to nothing, so its load
    // fails with 0.
    EXPECT_EQ (menu.loadPreset (&processor, "Loop/Loop/Shared/Warm.mtxp"), 1);
    EXPECT_EQ (menu.loadPreset (&processor, "Self/Warm.mtxp"), 0);
}

TEST_F (PresetLinks, FactoryCopyDoesNotFollowLinksInsideASet)
{
    const auto set = folders.common().getChildFile ("Movara/Default Presets/PondrelTX5148/Ver.1.0.0");
    write (set.getChildFile ("Keys/Soft.mtxp"), 0.3f);
    ASSERT_TRUE (set.createSymbolicLink (set.getChildFile ("Keys/Again"), false));
    ASSERT_TRUE (linkTarget.createSymbolicLink (set.getChildFile ("Outside.mtxp"), false));

    const auto userRoot = folders.documents().getChildFile ("Fresh");
    bool v100 = false, v110 = false;
    // Passes the folder that holds the version sets, not the set itself.
    MovaraDefaultPresetInstaller::install (set.getParentDirectory(), userRoot, v100, v110);

    EXPECT_TRUE (v100);
    EXPECT_TRUE (userRoot.getChildFile ("Keys/Soft.mtxp").existsAsFile());
    EXPECT_FALSE (userRoot.getChildFile ("Keys/Again").exists());
    EXPECT_FALSE (userRoot.getChildFile ("Outside.mtxp").exists());
    // Exactly two entries are copied (Keys and Keys/Soft.mtxp), so neither link nor what it points
    // at was copied.
    EXPECT_EQ (userRoot.findChildFiles (juce::File::findFilesAndDirectories, true, "*").size(), 2);
}
