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
    // As a user goes about it: a look into the file box first, then work in another window,
    // then New Folder and its name box.
    play (XdoTool::Script().click (onScreen (fileNameBox)));
    focusAnotherWindow();
    play (XdoTool::Script().click (onScreen (newFolderButton)));

    play (XdoTool::Script().click (onScreen (folderNameBox)).wait (200).type ("Live Set"));
    play (XdoTool::Script().click (onScreen (folderOkButton)));

    EXPECT_TRUE (MessagePumping::pumpUntil ([this] { return presetRoot().getChildFile ("Live Set").isDirectory(); }, 3000));
}
