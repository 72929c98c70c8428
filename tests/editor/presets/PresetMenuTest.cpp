#include "editor/presets/OptionMenuTreeTestSupport.h"
#include "editor/presets/PresetFileTestSupport.h"

#include "editor/presets/MovaraPresetMenu.h"
#include "editor/presets/PresetFileAccess.h"
#include "engine/PondrelTX5148AudioProcessor.h"

#if ! JUCE_WINDOWS
#include <csignal>
#include <sys/resource.h>
#endif

namespace
{
class Menu : public Inspectable<MovaraPresetMenu>
{
public:
    using Inspectable<MovaraPresetMenu>::Inspectable;
    using MovaraPresetMenu::lastPresetXml_;
    using MovaraPresetMenu::modified_;
};

class PresetMenu : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = folders.presetRoot();
        root.createDirectory();
        menu.setRootFolder (root.getFullPathName());
        menu.setWildcard ("*.mtxp");
    }

    float band1() const { return static_cast<juce::AudioProcessorParameter*> (processor.freqLevel1Parameter)->getValue(); }
    void setBand1 (float normalised) { processor.freqLevel1Parameter->setValueNotifyingHost (normalised); }

    // A preset file of the processor's current setting, written without the menu.
    juce::File writePreset (const juce::File& file, float band1Value, const juce::String& presetVersion = "1.0")
    {
        auto xml = stateXmlWithBand1 (processor, band1Value);
        xml->getChildByName ("Properties")->setAttribute ("presetVersion", presetVersion);
        return writePresetFile (*xml, file);
    }

    ScratchFolders folders;
    juce::File root;
    PondrelTX5148AudioProcessor processor;
    Menu menu { "presetMenu_" };
};

TEST_F (PresetMenu, SaveThenLoadRoundTripsThroughTheProcessor)
{
    setBand1 (0.25f);
    menu.savePreset (&processor, root.getChildFile ("Sub/My.mtxp").getFullPathName());

    ASSERT_TRUE (root.getChildFile ("Sub/My.mtxp").existsAsFile());
    EXPECT_TRUE (root.getChildFile ("Sub/My.mtxp").loadFileAsString().startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    EXPECT_EQ (menu.getCurrentPath(), nativePath ("Sub/My.mtxp"));
    EXPECT_EQ (menu.getText(), juce::String ("My"));
    EXPECT_FALSE (menu.modified_);

    setBand1 (0.8f);
    EXPECT_EQ (menu.loadPreset (&processor, "Sub\\My.mtxp"), 1);
    EXPECT_NEAR (band1(), 0.25f, 1.0e-5f);
    EXPECT_FALSE (processor.isPresetDifferent (menu.lastPresetXml_.get()));

    setBand1 (0.6f);
    EXPECT_EQ (menu.loadPreset (&processor, root.getChildFile ("Sub/My.mtxp").getFullPathName()), 1);
    EXPECT_NEAR (band1(), 0.25f, 1.0e-5f);

    // A relative name is written in the root and becomes the current path as it was given.
    menu.savePreset (&processor, "Mine.mtxp");
    EXPECT_TRUE (root.getChildFile ("Mine.mtxp").existsAsFile());
    EXPECT_EQ (menu.getCurrentPath(), juce::String ("Mine.mtxp"));
    EXPECT_EQ (menu.getText(), juce::String ("Mine"));
}

TEST_F (PresetMenu, ModifiedMarkFollowsItsStateTable)
{
    ScratchFolders::addFile (root, "A.mtxp");
    ScratchFolders::addFile (root, "B.mtxp");
    menu.setCurrentPath ("A.mtxp");
    EXPECT_EQ (menu.getText(), juce::String ("A"));

    menu.markModified();
    menu.markModified();
    EXPECT_EQ (menu.getText(), juce::String ("A*"));
    EXPECT_TRUE (menu.modified_);

    menu.setCurrentPath ("A.mtxp");
    EXPECT_EQ (menu.getText(), juce::String ("A"));
    EXPECT_FALSE (menu.modified_);

    menu.setCurrentPath ("Gone.mtxp");
    EXPECT_EQ (menu.getText(), juce::String ("Gone*"));
    EXPECT_TRUE (menu.modified_);
    EXPECT_EQ (menu.getCurrentItemId(), 1);

    // A rejected id keeps the mark, an accepted one (also by stepping) clears it.
    menu.selectItem (7);
    EXPECT_TRUE (menu.modified_);
    menu.selectNextItem();
    EXPECT_EQ (menu.getText(), juce::String ("B"));
    EXPECT_FALSE (menu.modified_);

    // The flag alone: a mark already in the text stays, and the next one is added to it.
    menu.markModified();
    menu.setModified (false);
    EXPECT_EQ (menu.getText(), juce::String ("B*"));
    menu.markModified();
    EXPECT_EQ (menu.getText(), juce::String ("B**"));
}

TEST_F (PresetMenu, CheckMarksOnlyWhenTheFileDiffers)
{
    writePreset (root.getChildFile ("Keys/Soft.mtxp"), 0.3f);
    setBand1 (0.3f);
    menu.setCurrentPath ("Keys/Soft.mtxp");

    menu.checkPresetModified (&processor);
    EXPECT_EQ (menu.getText(), juce::String ("Soft"));
    ASSERT_NE (menu.lastPresetXml_, nullptr);

    menu.checkPresetModified (nullptr);
    setBand1 (0.7f);
    menu.checkPresetModified (&processor);
    EXPECT_EQ (menu.getText(), juce::String ("Soft*"));

    // Equal again: the check adds no mark and removes none.
    setBand1 (0.3f);
    menu.checkPresetModified (&processor);
    EXPECT_EQ (menu.getText(), juce::String ("Soft*"));
}

TEST_F (PresetMenu, LoadRejectsWhatIsNoPresetFile)
{
    writePreset (root.getChildFile ("Good.mtxp"), 0.3f);
    ASSERT_EQ (menu.loadPreset (&processor, "Good.mtxp"), 1);
    const auto* parsedBefore = menu.lastPresetXml_.get();

    root.getChildFile ("Folder.mtxp").createDirectory();
    EXPECT_EQ (menu.loadPreset (&processor, "Folder.mtxp"), 0);
    EXPECT_EQ (menu.loadPreset (&processor, "Missing.mtxp"), 0);
    EXPECT_EQ (menu.loadPreset (nullptr, "Good.mtxp"), 0);
    EXPECT_EQ (menu.lastPresetXml_.get(), parsedBefore);

    ScratchFolders::addFile (root, "Text.mtxp", "just some words");
    EXPECT_EQ (menu.loadPreset (&processor, "Text.mtxp"), 0);
    EXPECT_EQ (menu.lastPresetXml_, nullptr);

    ScratchFolders::addFile (root, "Other.mtxp", "<movaraPatch><Properties deviceProductID=\"com.other\"/></movaraPatch>");
    EXPECT_EQ (menu.loadPreset (&processor, "Other.mtxp"), 2);
    EXPECT_NE (menu.lastPresetXml_, nullptr);
}

TEST_F (PresetMenu, LoadLeavesLabelAndMarkToTheEditor)
{
    ScratchFolders::addFile (root, "A.mtxp");
    writePreset (root.getChildFile ("Newer.mtxp"), 0.9f, "1.1");
    menu.setCurrentPath ("A.mtxp");
    menu.markModified();

    EXPECT_EQ (menu.loadPreset (&processor, "Newer.mtxp"), 4);
    EXPECT_NEAR (band1(), 0.9f, 1.0e-5f);
    EXPECT_EQ (menu.getText(), juce::String ("A*"));
    EXPECT_EQ (menu.getCurrentPath(), juce::String ("A.mtxp"));
    EXPECT_TRUE (menu.modified_);
}

TEST_F (PresetMenu, FailedSaveIntoAMissingFolderLeavesTheNameMarked)
{
    // A parent that is a regular file cannot take a folder, even for root.
    ScratchFolders::addFile (root, "Blocked");
    menu.savePreset (&processor, root.getChildFile ("Blocked/Sub/My.mtxp").getFullPathName());

    EXPECT_FALSE (root.getChildFile ("Blocked/Sub/My.mtxp").exists());
    EXPECT_EQ (menu.getText(), juce::String ("My*"));
    EXPECT_TRUE (menu.modified_);
    EXPECT_EQ (menu.getCurrentPath(), nativePath ("Blocked/Sub/My.mtxp"));
}

// A file size limit is POSIX's; on Windows, a preset held open by another program fails the
// save instead (AtomicReplaceWindowsTest).
#if ! JUCE_WINDOWS
TEST_F (PresetMenu, FailedWriteLeavesTheOlderFileWhole)
{
    const auto old = writePreset (root.getChildFile ("Old.mtxp"), 0.1f);
    const auto oldText = old.loadFileAsString();

    // A file size limit far below a preset's size makes every write fail, as a full disk would.
    rlimit previous {};
    ASSERT_EQ (getrlimit (RLIMIT_FSIZE, &previous), 0);
    const auto previousHandler = std::signal (SIGXFSZ, SIG_IGN);
    rlimit tiny = previous;
    tiny.rlim_cur = 64;
    ASSERT_EQ (setrlimit (RLIMIT_FSIZE, &tiny), 0);

    setBand1 (0.9f);
    menu.savePreset (&processor, "Old.mtxp");

    setrlimit (RLIMIT_FSIZE, &previous);
    std::signal (SIGXFSZ, previousHandler);

    // The older file is whole, but the values are not in it: the name keeps its mark.
    EXPECT_EQ (old.loadFileAsString(), oldText);
    EXPECT_EQ (menu.getText(), juce::String ("Old*"));
    EXPECT_TRUE (menu.modified_);
    EXPECT_EQ (root.findChildFiles (juce::File::findFiles, false).size(), 1);
}
#endif

TEST_F (PresetMenu, NullProcessorDoesNothing)
{
    ScratchFolders::addFile (root, "A.mtxp");
    menu.setCurrentPath ("A.mtxp");

    menu.savePreset (nullptr, "New.mtxp");
    EXPECT_FALSE (root.getChildFile ("New.mtxp").exists());
    EXPECT_EQ (menu.getText(), juce::String ("A"));
    EXPECT_EQ (menu.getCurrentPath(), juce::String ("A.mtxp"));
}

// Preset paths come from the host's project: whatever does not name a regular file inside the
// preset root is treated as missing.
TEST_F (PresetMenu, PathsLeadingOutOfThePresetRootAreNeitherReadNorComparedNorWritten)
{
    const auto outsidePreset = writePreset (folders.outside().getChildFile ("Evil.mtxp"), 0.95f);
#if ! JUCE_WINDOWS // Wine makes no links
    ASSERT_TRUE (outsidePreset.createSymbolicLink (root.getChildFile ("Link.mtxp"), false));
#endif
    const auto goingUp = "../../../../" + outsidePreset.getRelativePathFrom (folders.documents());
    setBand1 (0.2f);

    // A link placed inside the root is an entry of the root (read through, replaced on save);
    // only paths that themselves lead out are refused.
    const juce::String paths[] = { "../../etc/passwd", "/dev/zero", outsidePreset.getFullPathName(), goingUp };

    for (const auto& path : paths)
    {
        EXPECT_EQ (menu.loadPreset (&processor, path), 0) << path;
        EXPECT_EQ (menu.lastPresetXml_, nullptr) << path;

        menu.setCurrentPath (path);
        menu.setModified (false);
        menu.setText ("Shown", juce::dontSendNotification);
        menu.checkPresetModified (&processor);
        EXPECT_EQ (menu.getText(), juce::String ("Shown")) << path;
        EXPECT_EQ (menu.lastPresetXml_, nullptr) << path;
    }

    EXPECT_NEAR (band1(), 0.2f, 1.0e-5f);

    const auto outsideText = outsidePreset.loadFileAsString();
    menu.savePreset (&processor, outsidePreset.getFullPathName());
    menu.savePreset (&processor, goingUp);
    menu.savePreset (&processor, "Link.mtxp");
    EXPECT_EQ (outsidePreset.loadFileAsString(), outsideText);
}

TEST_F (PresetMenu, FilesLargerThanOneMebibyteAreNotParsed)
{
    auto xml = processor.createStateXml (true);
    const auto text = xml->toString();
    const auto padding = juce::String::repeatedString (" ", (int) PresetFileAccess::maxPresetFileBytes);
    ScratchFolders::addFile (root, "Huge.mtxp", text + padding);

    EXPECT_EQ (menu.loadPreset (&processor, "Huge.mtxp"), 0);
    EXPECT_EQ (menu.lastPresetXml_, nullptr);
}
} // namespace
