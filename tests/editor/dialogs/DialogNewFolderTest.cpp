#include "editor/dialogs/DialogTestSupport.h"

#include "editor/dialogs/MovaraNewFolderComponent.h"

using namespace DialogTestSupport;

namespace
{
// Passed to the dialog and expected back unchanged as the text of its title label.
const char* const prompt = "Please enter the name of the new folder:";

// The dialog over a stand-in for the save browser: a modal panel holding a save-mode chooser
// that shows a temporary folder.
class DialogNewFolder : public ::testing::Test
{
protected:
    DialogNewFolder()
    {
        host.addAndMakeVisible (browser);
        browser.setBounds (host.getLocalBounds());
        browser.addAndMakeVisible (chooser);
        chooser.setBounds (12, 59, 300, 275);
        browser.addChildComponent (dialog);
        // The parent flag plus the browser's own modal state means showing takes the modal state
        // from the browser and hiding gives it back, as the tests check with isModal and isFront.
        dialog.setParentIsModal (true);
        dialog.setBounds (0, 0, 325, 454);
        browser.enterModalState (true, nullptr, false);
    }

    juce::TextEditor& field() { return *directChild<juce::TextEditor> (dialog, "textEditor_"); }
    juce::Button& ok() { return *directChild<juce::Button> (dialog, "OK"); }
    juce::Button& cancel() { return *directChild<juce::Button> (dialog, "CANCEL"); }

    // Types the name and waits for the 200 ms timer to act on it.
    void type (const juce::String& name)
    {
        // Sends the change notification as typing would; OK still changes only after the dialog's
        // timer has run, hence the 300 ms pump.
        field().setText (name, true);
        pump (300);
    }

    void pressInField (int keyCode)
    {
        // Calls keyPressed on the field directly, so the key reaches it whatever holds the focus.
        field().keyPressed (juce::KeyPress (keyCode));
        pump (60);
    }

    juce::Component* alertPanel() { return directChild (dialog, "alertComponent_"); }

    juce::String alertMessage()
    {
        // Empty when the alert panel has no title label.
        auto* label = directChild<juce::Label> (*alertPanel(), "titleText_");
        return label != nullptr ? label->getText() : juce::String();
    }

    // Always counts the Work folder, even when a test points the chooser elsewhere, so it shows
    // whether anything was created there.
    int numEntries() const { return folders.base.getChildFile ("Work").getNumberOfChildFiles (juce::File::findFilesAndDirectories); }

    // True once the chooser lists the entry (it reads folders on its own thread).
    bool chooserLists (const juce::File& entry)
    {
        // Selecting the entry takes effect only once the list holds it, so waiting for the
        // selection waits for the chooser's listing.
        auto* list = findChildOfType<juce::FileListComponent> (chooser);
        list->setSelectedFile (entry);
        return pumpUntil ([&] { return list->getSelectedFile (0) == entry; });
    }

    TemporaryFolders folders;
    juce::File work { folders.base.getChildFile ("Work") };
    juce::WildcardFileFilter filter { "*.mtxp", {}, {} };
    HostWindow host;
    juce::Component browser { "savePresetBrowser_" };
    // The comma expression creates Work before the chooser is built on it; members are built in
    // order, so work, filter and host exist first, and the dialog after it gets the chooser's
    // address.
    juce::FileBrowserComponent chooser { juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                             | juce::FileBrowserComponent::warnAboutOverwriting,
                                         (work.createDirectory(), work), &filter, nullptr };
    // The dialog creates folders in the root of the chooser it is given.
    MovaraNewFolderComponent dialog { "newFolderComponent_", &chooser, prompt };
};
}

TEST_F (DialogNewFolder, OpensEmptyWithOkOffAndOkFollowsTheField)
{
    dialog.show();
    snapshot (dialog, "newfolder-empty");

    EXPECT_TRUE (dialog.isVisible());
    EXPECT_TRUE (isFront (dialog));
    EXPECT_FALSE (isModal (browser));
    EXPECT_EQ (directChild<juce::Label> (dialog, "titleText_")->getText(), juce::String (prompt));
    EXPECT_TRUE (field().isEmpty());
    EXPECT_TRUE (field().hasKeyboardFocus (false));
    EXPECT_FALSE (ok().isEnabled());
    // A disabled OK is drawn at half alpha and an enabled one at full.
    EXPECT_NEAR (ok().getAlpha(), 0.5f, 0.01f);
    EXPECT_TRUE (cancel().isEnabled());

    type ("B");
    EXPECT_TRUE (ok().isEnabled());
    EXPECT_NEAR (ok().getAlpha(), 1.0f, 0.01f);
    snapshot (dialog, "newfolder-typed");

    type ({});
    EXPECT_FALSE (ok().isEnabled());
    EXPECT_NEAR (ok().getAlpha(), 0.5f, 0.01f);
}

TEST_F (DialogNewFolder, ReturnCreatesTheLegalNameAndTheChooserListsIt)
{
    struct Case
    {
        const char* typed;
        const char* created;
    };
    // "A:B" loses its colon and creates "AB".
    const Case cases[] = { { "Bright", "Bright" }, { "A:B", "AB" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        dialog.show();
        type (c.typed);
        pressInField (juce::KeyPress::returnKey);

        const auto created = work.getChildFile (c.created);
        EXPECT_TRUE (created.isDirectory());
        EXPECT_FALSE (dialog.isVisible());
        // Closed with hide: the browser beneath is modal again.
        EXPECT_TRUE (isFront (browser));
        // Creating the folder leaves the chooser's root where it was.
        EXPECT_EQ (chooser.getRoot(), work);
        EXPECT_TRUE (chooserLists (created));
    }
}

TEST_F (DialogNewFolder, ReturnBeforeTheTimerSeesTheTextDoesNothing)
{
    dialog.show();
    // With no pump the timer has not seen the text, so Return finds OK still off and creates
    // nothing.
    field().setText ("Early", true);
    pressInField (juce::KeyPress::returnKey);

    EXPECT_FALSE (work.getChildFile ("Early").exists());
    EXPECT_TRUE (dialog.isVisible());
}

TEST_F (DialogNewFolder, OnlyIllegalCharactersCreateNothing)
{
    dialog.show();
    type ("???");
    EXPECT_TRUE (ok().isEnabled());

    ok().triggerClick();
    pump (60);

    EXPECT_EQ (numEntries(), 0);
    EXPECT_TRUE (dialog.isVisible());
    EXPECT_TRUE (isFront (dialog));
    EXPECT_EQ (field().getText(), juce::String ("???"));
}

TEST_F (DialogNewFolder, ExistingNamesAndFailuresShowTheirMessages)
{
    work.getChildFile ("Bright").createDirectory();
    work.getChildFile ("Soft.mtxp").create();
    const auto plainFile = folders.base.getChildFile ("NotAFolder");
    plainFile.create();

    struct Case
    {
        const char* typed;
        bool chooserOnAFile;
        const char* message;
        const char* snapshotName;
    };
    // An existing file counts as an existing name just like a folder, and pointing the chooser at
    // a plain file makes creation fail.
    const Case cases[] = {
        { "Bright", false, "The folder name already exist! Try different name.", "newfolder-exists" },
        { "Soft.mtxp", false, "The folder name already exist! Try different name.", nullptr },
        // The chooser's folder is a regular file, so nothing can be created inside it.
        { "Sub", true, "Couldn't create the folder! Try different name.", "newfolder-failed" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        chooser.setRoot (c.chooserOnAFile ? plainFile : work);
        // Counted before each case so the check afterwards shows the failure added nothing.
        const int before = numEntries();

        dialog.show();
        type (c.typed);
        ok().triggerClick();
        ASSERT_TRUE (pumpUntil ([&] { return alertPanel()->isVisible(); }));

        EXPECT_EQ (alertMessage(), juce::String (c.message));
        EXPECT_TRUE (isFront (*alertPanel()));
        // While the alert is up it holds the modal state, not the dialog.
        EXPECT_FALSE (isModal (dialog));
        EXPECT_EQ (numEntries(), before);
        if (c.snapshotName != nullptr)
            snapshot (dialog, c.snapshotName);

        // The alert's OK returns to the dialog with the name still typed.
        directChild<juce::Button> (*alertPanel(), "OK")->triggerClick();
        ASSERT_TRUE (pumpUntil ([&] { return ! alertPanel()->isVisible(); }));
        EXPECT_TRUE (isFront (dialog));
        EXPECT_TRUE (dialog.isVisible());
        EXPECT_EQ (field().getText(), juce::String (c.typed));

        // Hidden between cases so each show starts from an empty field.
        dialog.hide();
    }
}

TEST_F (DialogNewFolder, EscapeClosesWithoutCreatingAndTheNextShowStartsEmpty)
{
    dialog.show();
    type ("Bright");
    // Escape closes even with a name typed and an enabled OK.
    pressInField (juce::KeyPress::escapeKey);

    EXPECT_FALSE (dialog.isVisible());
    EXPECT_FALSE (isModal (dialog));
    EXPECT_TRUE (isFront (browser));
    EXPECT_EQ (numEntries(), 0);

    dialog.show();
    EXPECT_TRUE (field().isEmpty());
    EXPECT_FALSE (ok().isEnabled());
}

// Keys that JUCE hands to the dialog itself (no component has the focus after the window got
// the X focus back) go into the name field, Return included.
TEST_F (DialogNewFolder, KeysThatReachTheDialogItselfGoToTheField)
{
    dialog.show();
    pump (60);
    // With no component focused, the host's keys go to the dialog itself.
    juce::Component::unfocusAllComponents();

    // Each character is sent with its code and its text character, as a real key would carry them.
    for (auto c : juce::String ("Live"))
        EXPECT_TRUE (host.pressKey (juce::KeyPress ((int) c, 0, c)));

    EXPECT_EQ (field().getText(), "Live");
    pump (300); // OK turns on once the timer sees the name
    EXPECT_TRUE (host.pressKey (juce::KeyPress (juce::KeyPress::returnKey)));
    // Waits for the folder rather than checking at once, since creation follows the key press only
    // after events are pumped.
    EXPECT_TRUE (pumpUntil ([this] { return work.getChildFile ("Live").isDirectory(); }));
}
