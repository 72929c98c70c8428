#include "editor/SaveFlowTestSupport.h"
#include "editor/filesystem/ReplacedFolderSync.h"

using namespace SaveFlowTestSupport;

namespace
{
// Saves that fail even for root (which writes into read-only folders): a folder where the file
// should go, a regular file where the folder should be, and a name over the 255-byte limit.
class FailedSave : public SaveFlowFixture
{
protected:
    void SetUp() override
    {
        userRoot().createDirectory();
        current = writePresetAt (userRoot().getChildFile ("Current.mtxp"), 0.3f);
        currentBytes = bytesOf (current);
        processor->setCurrentPresetPath ("Current.mtxp");
        *processor->freqLevel1Parameter = 0.7f;
    }

    static juce::MemoryBlock bytesOf (const juce::File& f)
    {
        juce::MemoryBlock data;
        EXPECT_TRUE (f.loadFileAsData (data)) << f.getFullPathName();
        return data;
    }

    // What the user must see after any failed save: the error alert with OK alone, the name
    // marked, and the older preset untouched.
    void expectShownAsFailed (const juce::String& name)
    {
        EXPECT_TRUE (alert().isVisible());
        EXPECT_TRUE (isFront (alert()));
        EXPECT_EQ (alertText(), juce::String ("Couldn't save the preset!"));
        EXPECT_EQ (iconKindOf (alert()), MovaraAlertComponent::alertError);
        EXPECT_TRUE (directChild (alert(), "OK")->isVisible());
        EXPECT_FALSE (directChild (alert(), "CANCEL")->isVisible());
        EXPECT_EQ (presetLabel(), name + "*");
        EXPECT_EQ (bytesOf (current), currentBytes);
        EXPECT_TRUE (outside.unchanged());

        // Later ticks of the editor do not take the mark away.
        for (int t = 0; t < 4; ++t)
            tick();

        EXPECT_EQ (presetLabel(), name + "*");
    }

    // Presses OK on an overwrite prompt and waits until the press has been handled: JUCE posts
    // the click, and the prompt closes once the save has been tried (with its alert, if any,
    // already shown). A busy machine may take a while to get to the posted click.
    void pressOkOn (juce::Component& prompt)
    {
        directChild<juce::Button> (prompt, "OK")->triggerClick();
        ASSERT_TRUE (pumpUntil ([&prompt] { return ! prompt.isVisible(); }, 20000)) << "the press on OK was never handled";
    }

    juce::File current;
    juce::MemoryBlock currentBytes;
};
}

TEST_F (FailedSave, ATypedNameThatIsAFolderInTheSaveBrowser)
{
    const auto taken = userRoot().getChildFile ("Taken.mtxp");
    const auto inner = writePresetAt (taken.getChildFile ("Inner.mtxp"), 0.1f);
    const auto innerBytes = bytesOf (inner);
    openEditor();
    tick();

    openSaveBrowserIn (userRoot());
    typeAndSave ("Taken");

    expectShownAsFailed ("Taken");
    EXPECT_FALSE (browser().isVisible());
    EXPECT_TRUE (taken.isDirectory());
    EXPECT_EQ (bytesOf (inner), innerBytes);
}

TEST_F (FailedSave, TheCurrentPresetTurnedIntoAFolderBeforeSavePresetIsConfirmed)
{
    openEditor();
    tick();

    editor->optionMenuItemSelected (1);
    auto& prompt = child<MovaraAlertComponent> ("overwritePresetComponent_");
    ASSERT_TRUE (prompt.isVisible());

    // Another program swaps the file for a folder while the question is open.
    const auto moved = userRoot().getChildFile ("Moved.mtxp");
    ASSERT_TRUE (current.moveFileTo (moved));
    current.createDirectory();
    current = moved;

    ASSERT_NO_FATAL_FAILURE (pressOkOn (prompt));

    expectShownAsFailed ("Current");
    EXPECT_FALSE (prompt.isVisible());
    EXPECT_TRUE (userRoot().getChildFile ("Current.mtxp").isDirectory());
}

TEST_F (FailedSave, ThePresetFolderReplacedByAFileUnderTheSaveBrowsersPrompt)
{
    const auto keys = userRoot().getChildFile ("Keys");
    writePresetAt (keys.getChildFile ("Soft.mtxp"), 0.2f);
    openEditor();
    tick();

    openSaveBrowserIn (keys);
    typeAndSave ("Soft");
    ASSERT_TRUE (browserPrompt().isVisible());

    ASSERT_TRUE (keys.deleteRecursively());
    keys.replaceWithText ("not a folder");
    const auto keysBytes = bytesOf (keys);

    ASSERT_NO_FATAL_FAILURE (pressOkOn (browserPrompt()));

    expectShownAsFailed ("Soft");
    EXPECT_FALSE (browserPrompt().isVisible());
    EXPECT_FALSE (browser().isVisible());
    EXPECT_EQ (bytesOf (keys), keysBytes);
}

TEST_F (FailedSave, ThePresetFolderReplacedByAFileUnderTheSaveBrowser)
{
    const auto sub = userRoot().getChildFile ("Sub");
    sub.createDirectory();
    openEditor();
    tick();

    openSaveBrowserIn (sub);
    ASSERT_TRUE (sub.deleteRecursively());
    sub.replaceWithText ("not a folder");
    const auto subBytes = bytesOf (sub);

    typeAndSave ("New");

    expectShownAsFailed ("New");
    EXPECT_EQ (bytesOf (sub), subBytes);
}

TEST_F (FailedSave, ANameOverTheFileSystemsLimit)
{
    openEditor();
    tick();

    // 251 bytes and the extension: one byte more than a name may have.
    const auto name = juce::String::repeatedString ("N", 251);
    openSaveBrowserIn (userRoot());
    typeAndSave (name);

    expectShownAsFailed (name);
    EXPECT_EQ (userRoot().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1)
        << "nothing but the older preset, and no temporary file left behind";
}

TEST_F (FailedSave, AFolderThatCannotBeSyncedAfterTheRename)
{
    openEditor();
    tick();

    // The new file is in place, but a power cut could still take it away: not a save.
    ReplacedFolderSync sync (0);
    openSaveBrowserIn (userRoot());
    typeAndSave ("Fresh");

    expectShownAsFailed ("Fresh");
    EXPECT_EQ (sync.synced.size(), 1);
    EXPECT_TRUE (userRoot().getChildFile ("Fresh.mtxp").existsAsFile());
}

TEST_F (FailedSave, ASuccessfulSaveShowsNoAlert)
{
    openEditor();
    tick();

    editor->optionMenuItemSelected (1);
    ASSERT_NO_FATAL_FAILURE (pressOkOn (child ("overwritePresetComponent_")));

    EXPECT_FALSE (alert().isVisible());
    EXPECT_EQ (presetLabel(), juce::String ("Current"));
    EXPECT_NE (bytesOf (current), currentBytes);
}
