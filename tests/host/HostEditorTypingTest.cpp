// Typing a name into the plug-in's name boxes while the plug-in's window sits in a host window
// and the window manager moves the X focus about, as in a DAW: a click into the box, then the
// typed text must land in it.
#include "HostedEditorFixture.h"

namespace
{
// Places in the editor's window (the plug-in draws a fixed layout).
// The save browser's "file:" box, its SAVE and NEW FOLDER buttons.
const juce::Point<int> fileNameBox { 187, 319 };
const juce::Point<int> saveButton { 245, 361 };
const juce::Point<int> newFolderButton { 82, 361 };
// The new-folder dialog's name box and its OK button.
const juce::Point<int> folderNameBox { 163, 241 };
const juce::Point<int> folderOkButton { 82, 332 };

std::string namesIn (const juce::File& folder)
{
    juce::StringArray names;

    for (const auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories, false))
        names.add (file.getFileName());

    return names.joinIntoString (", ").toStdString();
}

// FILE > Save Preset As..., with the X focus in another window before it.
class HostEditorTyping : public HostedEditorFixture
{
protected:
    void SetUp() override
    {
        HostedEditorFixture::SetUp();

        if (! IsSkipped() && ! HasFatalFailure())
        {
            focusAnotherWindow();
            openSaveBrowser();
        }
    }
};
} // namespace

TEST_F (HostEditorTyping, ANameTypedIntoTheSaveBrowserIsSavedUnderThatName)
{
    play (XdoTool::Script().click (onScreen (fileNameBox)).wait (200).type ("Bright Lead"));
    play (XdoTool::Script().click (onScreen (saveButton)));

    EXPECT_TRUE (MessagePumping::pumpUntil ([this] { return presetRoot().getChildFile ("Bright Lead.mtxp").existsAsFile(); }, 3000))
        << "in the preset folder: " << namesIn (presetRoot());
}

TEST_F (HostEditorTyping, ANameTypedIntoTheNewFolderDialogMakesThatFolder)
{
    // As a user goes about it, with work in another window between the steps: a look into the
    // file box, then New Folder, then its name box. Each click comes while the plug-in's window
    // is without the X focus, as every click does in a host that keeps the focus for itself.
    // New Folder gets a quick click, released at once: the dialog then opens before the window
    // has the X focus back, so it cannot take the focus itself when it opens.
    play (XdoTool::Script().click (onScreen (fileNameBox)));
    ASSERT_NO_FATAL_FAILURE (focusAnotherWindow());
    play (XdoTool::Script().click (onScreen (newFolderButton), 0));
    ASSERT_NO_FATAL_FAILURE (focusAnotherWindow());

    play (XdoTool::Script().click (onScreen (folderNameBox)).wait (200).type ("Live Set"));
    play (XdoTool::Script().click (onScreen (folderOkButton)));

    EXPECT_TRUE (MessagePumping::pumpUntil ([this] { return presetRoot().getChildFile ("Live Set").isDirectory(); }, 3000));
}
