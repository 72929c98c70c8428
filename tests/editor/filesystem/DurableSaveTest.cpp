// Saves that survive a power cut: every folder entry a save makes is synced after it is made,
// a failed sync is a failed save, and temporary files that crashed saves left behind are
// removed once no running save can own them.

#include "editor/filesystem/EntryTimes.h"
#include "editor/filesystem/ReplacedFolderSync.h"
#include "editor/presets/OptionMenuTreeTestSupport.h"
#include "editor/presets/PresetFileTestSupport.h"

#include "editor/filesystem/SaveTemporaryFiles.h"
#include "editor/presets/PresetFileAccess.h"
#include "engine/PondrelTX5148AudioProcessor.h"

namespace
{
void setModifiedNoFollow (const juce::File& entry, juce::Time time)
{
    ASSERT_TRUE (setEntryModificationTime (entry, time)) << entry.getFullPathName();
}

juce::Array<juce::File> temporaryFilesBelow (const juce::File& folder)
{
    return folder.findChildFiles (juce::File::findFilesAndDirectories, true, juce::String (SaveTemporaryFiles::namePrefix) + "*");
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

TEST_F (DurableSave, StaleTemporaryFilesGoAndEverythingElseStays)
{
    const auto keys = root.getChildFile ("Keys");
    const auto outside = folders.outside();
    ASSERT_TRUE (keys.createDirectory());
    ASSERT_TRUE (outside.createDirectory());

    const auto now = juce::Time::getCurrentTime();
    const auto staleAge = juce::RelativeTime::milliseconds (SaveTemporaryFiles::staleAfterMilliseconds);
    const auto stale = now - staleAge - juce::RelativeTime::minutes (1);
    const auto fresh = now - staleAge + juce::RelativeTime::minutes (1);

    const auto prefixed = [&keys] (const juce::String& rest) {
        return keys.getChildFile (SaveTemporaryFiles::namePrefix + rest);
    };
    const auto file = [] (const juce::File& f, juce::Time modified) {
        EXPECT_TRUE (f.replaceWithText (f.getFileName()));
        setModifiedNoFollow (f, modified);
        return f;
    };

    ASSERT_TRUE (keys.getChildFile ("Sub").createDirectory());
    const auto crashed = file (prefixed ("00000000001f2e3d"), stale);

    // Left alone: a save that may still be running, a time in the future, other names, a
    // folder and links of the temporary name (and what they point to), and another folder's
    // stale file.
    const auto outsideFile = file (outside.getChildFile ("Target"), stale);
    const auto outsideFolder = outside.getChildFile ("Folder");
    ASSERT_TRUE (outsideFolder.createDirectory());
    const auto folderOfThatName = prefixed ("f01de0000000f01d");
    ASSERT_TRUE (folderOfThatName.createDirectory());
    const auto inFolderOfThatName = file (folderOfThatName.getChildFile ("inside"), stale);
    setModifiedNoFollow (folderOfThatName, stale);

    juce::Array<juce::File> links;
#if ! JUCE_WINDOWS
    // Wine cannot make links: the Windows judgement of links has a test of its own.
    const auto linkToFile = prefixed ("11c0000000000001");
    const auto linkToFolder = prefixed ("11c0000000000002");
    ASSERT_TRUE (outsideFile.createSymbolicLink (linkToFile, false));
    ASSERT_TRUE (outsideFolder.createSymbolicLink (linkToFolder, false));
    setModifiedNoFollow (linkToFile, stale);
    setModifiedNoFollow (linkToFolder, stale);
    links = { linkToFile, linkToFolder };
#endif

    const juce::File kept[] = {
        file (prefixed ("5a5a5a5a5a5a5a5a"), fresh),
        file (prefixed ("f0f0f0f0f0f0f0f0"), now + juce::RelativeTime::hours (1)),
        file (keys.getChildFile ("Old.mtxp"), stale),
        file (keys.getChildFile (".saving"), stale),
        file (keys.getChildFile (".SAVING-1f2e"), stale),
        file (keys.getChildFile ("saving-1f2e"), stale),
        file (keys.getChildFile ("Sub").getChildFile (SaveTemporaryFiles::namePrefix + juce::String ("0123456789abcdef")), stale),
        folderOfThatName,
        inFolderOfThatName,
        outsideFile,
        outsideFolder,
    };

    EXPECT_TRUE (PresetFileAccess::writePresetFile (*xml, keys.getChildFile ("New.mtxp")));

    EXPECT_FALSE (crashed.existsAsFile());

    for (const auto& f : kept)
        EXPECT_TRUE (f.exists()) << f.getFullPathName();

    for (const auto& link : links)
        EXPECT_TRUE (link.isSymbolicLink()) << link.getFullPathName();
    EXPECT_EQ (textOf (outsideFile), juce::String ("Target"));
    EXPECT_EQ (textOf (inFolderOfThatName), juce::String ("inside"));
}

TEST_F (DurableSave, OnlyNamesOfTheSavesOwnFormAreLeftovers)
{
    struct Case
    {
        const char* name;
        bool leftover;
    };

    // The user's own files that merely start like a temporary file stay, however old.
    const Case cases[] = {
        { ".saving-0123456789abcdef", true },
        { ".saving-ffffffffffffffff", true },
        { ".saving-Lead.mtxp", false },
        { ".saving-notes.txt", false },
        { ".saving-0123456789abcdef.mtxp", false },
        { ".saving-0123456789abcde", false },
        { ".saving-0123456789abcdef0", false },
#if ! JUCE_WINDOWS // the same name as the first one where case does not count
        { ".saving-0123456789ABCDEF", false },
#endif
        { ".saving-0123456789abcdeg", false },
        { ".saving-", false },
    };

    const auto keys = root.getChildFile ("Keys");
    ASSERT_TRUE (keys.createDirectory());
    const auto stale = juce::Time::getCurrentTime() - juce::RelativeTime::milliseconds (SaveTemporaryFiles::staleAfterMilliseconds) - juce::RelativeTime::hours (1);

    for (const auto& c : cases)
    {
        const auto file = keys.getChildFile (c.name);
        ASSERT_TRUE (file.replaceWithText (c.name));
        setModifiedNoFollow (file, stale);
    }

    EXPECT_TRUE (PresetFileAccess::writePresetFile (*xml, keys.getChildFile ("New.mtxp")));

    for (const auto& c : cases)
        EXPECT_EQ (keys.getChildFile (c.name).existsAsFile(), ! c.leftover) << c.name;

    for (int i = 0; i < 64; ++i)
        EXPECT_TRUE (SaveTemporaryFiles::isTemporaryName (SaveTemporaryFiles::newName())) << "a save's own name is recognised";
}
