// Saves that survive a power cut: every folder entry a save makes is synced after it is made,
// and a failed sync is a failed save.

#include "editor/presets/OptionMenuTreeTestSupport.h"
#include "editor/presets/PresetFileTestSupport.h"
#include "editor/presets/ReplacedFolderSync.h"

#include "editor/presets/PresetFileAccess.h"
#include "engine/PondrelTX5148AudioProcessor.h"

namespace
{
juce::Array<juce::File> temporaryFilesBelow (const juce::File& folder)
{
    return folder.findChildFiles (juce::File::findFilesAndDirectories, true, ".saving-*");
}

class DurableSave : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = folders.presetRoot();
        ASSERT_TRUE (root.createDirectory());
        xml = stateXmlWithBand1 (processor, 0.6f);
        xml->writeTo (text, {});
    }

    juce::String textOf (const juce::File& file) const { return file.loadFileAsString(); }
    juce::String savedText() const { return text.toString(); }

    ScratchFolders folders;
    juce::File root;
    PondrelTX5148AudioProcessor processor;
    std::unique_ptr<juce::XmlElement> xml;
    juce::MemoryOutputStream text;
};
}

TEST_F (DurableSave, EveryFolderEntryIsSyncedOnceMade)
{
    // The folder that holds each new folder is synced once that folder exists; the target's
    // folder only once the target holds the whole text.
    const auto a = root.getChildFile ("A");
    const auto b = a.getChildFile ("B");
    const struct
    {
        juce::File target;
        juce::Array<juce::File> expectedSyncs;
    } cases[] = {
        { root.getChildFile ("Plain.mtxp"), { root } },
        { b.getChildFile ("Deep.mtxp"), { root, a, b } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.target.getFullPathName());
        ReplacedFolderSync sync;
        juce::StringArray seen;
        sync.onSync = [&] (const juce::File& folder) {
            // The entry on the way to the target that this folder holds.
            auto entry = c.target;

            while (entry.getParentDirectory() != folder && entry.getParentDirectory() != entry)
                entry = entry.getParentDirectory();

            const auto made = entry == c.target ? textOf (entry) == savedText() : entry.isDirectory();
            seen.add (folder.getFullPathName() + (made ? "" : " (before its entry was made)"));
        };

        EXPECT_TRUE (PresetFileAccess::writePresetFile (*xml, c.target));

        juce::StringArray expected;

        for (const auto& folder : c.expectedSyncs)
            expected.add (folder.getFullPathName());

        EXPECT_EQ (seen.joinIntoString ("\n"), expected.joinIntoString ("\n"));
        EXPECT_EQ (textOf (c.target), savedText());
    }
}

TEST_F (DurableSave, AnyFailedSyncFailsTheSaveAndLeavesNoTemporaryFile)
{
    // Three syncs: the preset root (for A), A (for B), and B after the rename.
    for (int failFrom = 0; failFrom < 3; ++failFrom)
    {
        SCOPED_TRACE (failFrom);
        const auto a = root.getChildFile ("A");
        ASSERT_TRUE (a.deleteRecursively());
        const auto target = a.getChildFile ("B").getChildFile ("New.mtxp");

        ReplacedFolderSync sync (failFrom);
        EXPECT_FALSE (PresetFileAccess::writePresetFile (*xml, target));
        EXPECT_EQ (sync.synced.size(), failFrom + 1) << "the save goes no further than the failed sync";
        EXPECT_TRUE (temporaryFilesBelow (root).isEmpty());
    }

    // A failed sync after the rename, over an older preset: the new text is in place, but the
    // save is not reported as done.
    const auto older = root.getChildFile ("Older.mtxp");
    ASSERT_TRUE (older.replaceWithText ("older"));
    ReplacedFolderSync sync (0);
    EXPECT_FALSE (PresetFileAccess::writePresetFile (*xml, older));
    EXPECT_EQ (textOf (older), savedText());
    EXPECT_TRUE (temporaryFilesBelow (root).isEmpty());
}
