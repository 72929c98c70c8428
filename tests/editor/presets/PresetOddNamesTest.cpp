/*
 * Drives the editor through SaveFlowFixture to check that preset and folder names a path parser
 * could misread are listed, loaded, saved and created exactly where the user put them. The fixture
 * writes files with entry(), opens the editor and steps it with clicks, ticks and pumps. Each test
 * then compares the result against the names it used, and ends by checking that outside is
 * unchanged.
 */
#include "editor/SaveFlowTestSupport.h"

#include "editor/dialogs/MovaraNewFolderComponent.h"

using namespace SaveFlowTestSupport;

namespace
{
// Legal Linux names that a path parser would misread: a leading "~" (a home folder to JUCE's
// getChildFile, another user's for "~root"), spaces at either end, shell and URL characters,
// non-ASCII letters, a "\" inside a name, leading dots and the 255-byte limit.
juce::StringArray oddPresetNames()
{
    // The 250-character name plus ".mtxp" is 255 bytes, the limit.
    return { "~Tilde", "~root", "~", " Leading space", "Trailing space ", "100% Wet", "$HOME",
             juce::String (juce::CharPointer_UTF8 ("Gr\xc3\xbc\xc3\x9f"
                                                   "e \xc3\x96l\xc3\xa7\xc3\xbc")),
             "Back\\slash", "..Dots", "-Dash", "#1 [x] 'q'",
             juce::String::repeatedString ("L", 250) };
}

class PresetOddNames : public SaveFlowFixture
{
protected:
    juce::File presetFile (const juce::String& relativeName) { return entry (userRoot(), relativeName + ".mtxp"); }
};
}

TEST_F (PresetOddNames, EveryListedNameLoadsAndShowsWithoutMark)
{
    // Files in the root and in folders whose own names are odd; each has its own band 1.
    juce::StringArray relativeNames (oddPresetNames());
    // The "/" marks folders, so "A\\B" is one folder whose name holds a backslash.
    relativeNames.addArray ({ "~Folder/Inside", "~daemon/Deep", "A\\B/Cell", " Pad /~x" });

    userRoot().createDirectory();
    std::map<juce::String, float> band1Of;

    for (int i = 0; i < relativeNames.size(); ++i)
    {
        auto folder = userRoot();
        // The split uses only "/", so the last part is the file name and the earlier parts are
        // folders.
        const auto parts = juce::StringArray::fromTokens (relativeNames[i], "/", {});

        for (int p = 0; p < parts.size() - 1; ++p)
            folder = entry (folder, parts[p]);

        // Band 1 differs per file: with 13 odd names plus 4 nested ones, i runs 0 to 16, giving
        // values from 0.02 to 0.50.
        const auto file = writePresetAt (entry (folder, parts[parts.size() - 1] + ".mtxp"), 0.02f + 0.03f * (float) i);
        // Keyed by full path so that the item path read after each step can look its value up.
        band1Of[file.getFullPathName()] = 0.02f + 0.03f * (float) i;
    }

    openEditor();
    tick();

    // The scan lists every file once.
    ASSERT_EQ (menu().getNextItemId() - 1, relativeNames.size());

    for (int step = 0; step < relativeNames.size(); ++step)
    {
        // Each click steps to the next item and loads it, so every file is visited once over the
        // loop.
        clickOn ("presetIncButton_");
        // Item ids start at 1, and getItemPath takes an index from 0.
        const auto itemPath = menu().getItemPath (menu().getCurrentItemId() - 1);
        const auto name = juce::File (itemPath).getFileNameWithoutExtension();
        SCOPED_TRACE (itemPath);

        ASSERT_EQ (band1Of.count (itemPath), 1u);
        EXPECT_NEAR (processor->freqLevel1Parameter->get(), band1Of[itemPath], 1.0e-5f);
        // Reloading the processor's stored path returns 1, so the stored path resolves back to the
        // same file.
        EXPECT_EQ (menu().loadPreset (processor.get(), processor->getCurrentPresetPath()), 1);

        for (int t = 0; t < 4; ++t)
            tick();

        EXPECT_EQ (presetLabel(), name);
        // The current path is the item path without the root and one separator (hence the +1).
        EXPECT_EQ (menu().getCurrentPath(), itemPath.substring (userRoot().getFullPathName().length() + 1));
        EXPECT_FALSE (alert().isVisible());
    }

    EXPECT_TRUE (outside.unchanged());
}

TEST_F (PresetOddNames, EveryTypedNameSavesInTheChoosersFolder)
{
    const auto folder = userRoot().getChildFile ("Saved");
    folder.createDirectory();
    openEditor();

    int saved = 0;

    for (const auto& name : oddPresetNames())
    {
        SCOPED_TRACE (name);
        *processor->freqLevel1Parameter = 0.01f * (float) (++saved);
        openSaveBrowserIn (folder);
        typeAndSave (name);

        const auto file = entry (folder, name + ".mtxp");
        EXPECT_TRUE (file.existsAsFile());
        EXPECT_FALSE (browser().isVisible());
        EXPECT_FALSE (alert().isVisible());
        EXPECT_EQ (presetLabel(), name);
        EXPECT_EQ (processor->getCurrentPresetPath(), "Saved/" + name + ".mtxp");
        EXPECT_EQ (menu().loadPreset (processor.get(), processor->getCurrentPresetPath()), 1);
        // One new file per save shows the typed name was neither split into folders nor left as a
        // temporary file.
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles, "*"), saved)
            << "one file per save, no temporary file left behind";
    }

    EXPECT_TRUE (outside.unchanged());
}

TEST_F (PresetOddNames, EveryTypedFolderNameIsCreatedInTheChoosersFolder)
{
    userRoot().createDirectory();
    openEditor();

    const juce::StringArray names { "~Bright", "~daemon", "~root", " Spaced ", "50% off", "$PATH", juce::String (juce::CharPointer_UTF8 ("\xc3\x9cn\xc3\xaf"
                                                                                                                                         "c\xc3\xb8"
                                                                                                                                         "d\xc3\xa9")),
                                    "..x" };

    for (const auto& name : names)
    {
        SCOPED_TRACE (name);
        openSaveBrowserIn (userRoot());
        createFolderNamed (name);

        EXPECT_TRUE (entry (userRoot(), name).isDirectory());
        EXPECT_FALSE (newFolderDialog().isVisible()) << "no message: the name was free";
        EXPECT_FALSE (directChild (newFolderDialog(), "alertComponent_")->isVisible());
        browserButton ("CANCEL").triggerClick();
        // Cancelling closes the browser before the next name reopens it.
        pump (60);
    }

    // Exactly one directory per name shows no name was split or created twice.
    EXPECT_EQ (userRoot().getNumberOfChildFiles (juce::File::findDirectories, "*"), names.size());
    EXPECT_TRUE (outside.unchanged());
}
