/*
 * Checks the save browser as the editor builds it over a temporary preset root held in a desktop
 * window. The fixture's helpers find the chooser, its name box, the panel's buttons and the nested
 * overwrite prompt by type or name. Typing waits out the browser's timer before the buttons are
 * checked. The tests cover the state on opening, saving a typed name, the extension rule, asking
 * before an overwrite, double-clicks, folders outside the root, creating new folders, cancelling,
 * blank wildcards, the mode flags and keys that arrive with no focused component.
 */
#include "editor/dialogs/DialogTestSupport.h"

#include "editor/dialogs/MovaraPresetBrowser.h"
#include "editor/presets/MovaraPresetMenu.h"
#include "editor/presets/PresetFileAccess.h"
#include "engine/PondrelTX5148AudioProcessor.h"

using namespace DialogTestSupport;

namespace
{
// Used as a member initializer, so the folder exists before the browser is constructed with it.
juce::File createdPresetRoot()
{
    auto root = MovaraFolders::userPresetRoot();
    root.createDirectory();
    return root;
}

// The save browser as the editor builds it, over a temporary documents folder.
class SaveBrowser : public ::testing::Test
{
protected:
    SaveBrowser()
    {
        presetMenu.setRootFolder (root.getFullPathName());
        presetMenu.setWildcard ("*.mtxp");

        host.addChildComponent (browser);
        browser.setBounds (0, 0, 325, 454);
        browser.setParentIsModal (false);
    }

    // Looks only at the browser's direct children and dereferences the result, so the chooser must
    // be built for any test that uses this.
    juce::FileBrowserComponent& chooser() { return *findChildOfType<juce::FileBrowserComponent> (browser); }
    juce::TextEditor& nameBox() { return *findChildOfType<juce::TextEditor> (chooser()); }
    juce::Button& button (const juce::String& name) { return *directChild<juce::Button> (browser, name); }
    // Returns a plain Component, because the tests only check whether the prompt is visible or in
    // front.
    juce::Component& prompt() { return *directChild (browser, "overwriteComponent_"); }

    // Types a name into the file-name box and waits for the 200 ms timer to act on it.
    void type (const juce::String& name)
    {
        nameBox().setText (name, true);
        // 300 ms leaves some margin over the timer's 200 ms period, so OK has been enabled or
        // disabled for the new name by the time this returns.
        pump (300);
    }

    void openIn (const juce::File& folder)
    {
        browser.show();
        // Set after show, because showing puts the chooser back on the root (the first test relies
        // on that).
        chooser().setRoot (folder);
        pump (300);
    }

    void clickAndWait (juce::Button& b)
    {
        b.triggerClick();
        // A short pump so that reactions posted by the click, such as hiding or raising the
        // prompt, have run.
        pump (60);
    }

    bool fileDiffersFromCurrentValues (const juce::File& file)
    {
        const auto xml = PresetFileAccess::parsePresetFile (root, file);
        return xml == nullptr || processor.isPresetDifferent (xml.get());
    }

    TemporaryFolders folders;
    // Made before the browser, as the editor finds it once the factory presets are installed.
    juce::File root { createdPresetRoot() };
    PondrelTX5148AudioProcessor processor;
    MovaraPresetMenu presetMenu { "presetMenu_" };
    HostWindow host;
    MovaraPresetBrowser browser { "savePresetBrowser_", "Save", root, "*.mtxp",
                                  MovaraFileBrowser::saveFileMode, MovaraFileBrowser::saveAsTitle,
                                  MovaraFileBrowser::saveFace, MovaraFileBrowser::cancelFace,
                                  MovaraFileBrowser::newFolderFace, &processor, &presetMenu };
};
}

TEST_F (SaveBrowser, OpensOnTheRootWithAnEmptyFocusedNameBox)
{
    root.getChildFile ("Old.mtxp").create();
    browser.show();
    // Text left in the box before hiding, which the second show must clear.
    nameBox().setText ("left over", false);
    browser.hide();

    browser.show();
    pump (60);
    snapshot (browser, "savebrowser-open");

    EXPECT_TRUE (browser.isVisible());
    EXPECT_TRUE (isFront (browser));
    EXPECT_EQ (chooser().getRoot(), root);
    EXPECT_TRUE (nameBox().isEmpty());
    EXPECT_TRUE (nameBox().hasKeyboardFocus (false));
    // With an empty name there is nothing to save, so OK is off while New Folder and CANCEL stay
    // on.
    EXPECT_FALSE (button ("OK").isEnabled());
    EXPECT_TRUE (button ("New Folder").isEnabled());
    EXPECT_TRUE (button ("CANCEL").isEnabled());
}

TEST_F (SaveBrowser, TypedNameInTheRootIsSavedAndTheBrowserCloses)
{
    openIn (root);
    type ("Bright");
    EXPECT_TRUE (button ("OK").isEnabled());
    snapshot (browser, "savebrowser-typed");

    clickAndWait (button ("OK"));

    EXPECT_TRUE (root.getChildFile ("Bright.mtxp").existsAsFile());
    EXPECT_FALSE (fileDiffersFromCurrentValues (root.getChildFile ("Bright.mtxp")));
    EXPECT_EQ (presetMenu.getText(), juce::String ("Bright"));
    // The current preset path is relative to the root, so a preset saved in the root is just its
    // file name.
    EXPECT_EQ (processor.getCurrentPresetPath(), juce::String ("Bright.mtxp"));
    EXPECT_FALSE (browser.isVisible());
    EXPECT_FALSE (isModal (browser));
}

TEST_F (SaveBrowser, TheExtensionIsAddedUnlessItIsThereInLowerCase)
{
    struct Case
    {
        const char* typed;
        const char* saved;
    };
    // The extension check is case-sensitive: "Soft.mtxp" is kept as it is, and "Bright.MTXP" gets
    // ".mtxp" added after it.
    const Case cases[] = { { "Soft.mtxp", "Soft.mtxp" }, { "Bright.MTXP", "Bright.MTXP.mtxp" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        // Each case reopens the browser, because a successful save closes it.
        openIn (root);
        type (c.typed);
        clickAndWait (button ("OK"));
        EXPECT_TRUE (root.getChildFile (c.saved).existsAsFile());
        EXPECT_FALSE (browser.isVisible());
    }

    // Exactly two files, so neither case left a second copy under another spelling.
    EXPECT_EQ (root.getNumberOfChildFiles (juce::File::findFiles), 2);
}

TEST_F (SaveBrowser, AnExistingPresetIsOverwrittenOnlyAfterTheQuestion)
{
    const auto keys = root.getChildFile ("Keys");
    const auto soft = keys.getChildFile ("Soft.mtxp");
    // Written before band 3 changes, so the current values differ from the file and the overwrite
    // can be seen.
    presetMenu.savePreset (&processor, soft.getFullPathName());
    const auto before = soft.loadFileAsString();
    *processor.freqLevel3Parameter = 0.9f;

    openIn (keys);
    type ("Soft");
    clickAndWait (button ("OK"));

    ASSERT_TRUE (prompt().isVisible());
    snapshot (browser, "savebrowser-overwrite");
    const auto message = directChild<juce::Label> (prompt(), "titleText_")->getText();
    EXPECT_EQ (message, "Are you sure you want to overwrite this preset?\n\n\"Keys" + juce::File::getSeparatorString() + "Soft.mtxp\"");
    EXPECT_TRUE (isFront (prompt()));
    // While the prompt is in front, the browser gives up the modal state and later gets it back.
    EXPECT_FALSE (isModal (browser));

    // CANCEL: back in the browser, nothing written, the name still typed.
    clickAndWait (*directChild<juce::Button> (prompt(), "CANCEL"));
    EXPECT_FALSE (prompt().isVisible());
    EXPECT_TRUE (browser.isVisible());
    EXPECT_TRUE (isFront (browser));
    EXPECT_EQ (nameBox().getText(), juce::String ("Soft"));
    EXPECT_EQ (soft.loadFileAsString(), before);

    // OK: the file takes the current values and both panels close.
    clickAndWait (button ("OK"));
    ASSERT_TRUE (prompt().isVisible());
    clickAndWait (*directChild<juce::Button> (prompt(), "OK"));

    EXPECT_FALSE (fileDiffersFromCurrentValues (soft));
    EXPECT_FALSE (prompt().isVisible());
    EXPECT_FALSE (browser.isVisible());
    // No modal component may remain once the overwrite is done.
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
    EXPECT_EQ (presetMenu.getText(), juce::String ("Soft"));
    EXPECT_EQ (processor.getCurrentPresetPath(), "Keys" + juce::File::getSeparatorString() + "Soft.mtxp");
}

TEST_F (SaveBrowser, DoubleClickOnAPresetClicksOk)
{
    const auto soft = root.getChildFile ("Soft.mtxp");
    presetMenu.savePreset (&processor, soft.getFullPathName());

    openIn (root);
    type ("Soft.mtxp"); // a click on the file puts its name in the box
    // Acts like OK: the file exists, so it brings up the overwrite prompt instead of saving.
    browser.fileDoubleClicked (soft);
    EXPECT_TRUE (pumpUntil ([this] { return prompt().isVisible(); }));
}

TEST_F (SaveBrowser, OutsideThePresetFoldersOkAndNewFolderAreOff)
{
    const auto rootName = root.getFileName();
    const auto siblings = root.getParentDirectory();

    struct Case
    {
        juce::File folder;
        bool inside;
    };
    // One folder inside the root, and folders outside it, three of which have names that start
    // with the root's name.
    const Case cases[] = {
        { root.getChildFile ("Keys"), true },
        { folders.documents, false },
        // Whole-word matches of the root's path that are not inside it.
        { siblings.getChildFile (rootName + " Old"), false },
        { siblings.getChildFile (rootName + "_Old"), false },
        { siblings.getChildFile (rootName + "X"), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.folder.getFullPathName());
        c.folder.createDirectory();
        openIn (c.folder);
        type ("Bright");

        EXPECT_EQ (button ("OK").isEnabled(), c.inside);
        EXPECT_EQ (button ("New Folder").isEnabled(), c.inside);
        if (! c.inside)
        {
            // The disabled New Folder button is dimmed to half opacity.
            EXPECT_NEAR (button ("New Folder").getAlpha(), 0.5f, 0.01f);
            snapshot (browser, "savebrowser-outside-root");

            // Neither OK nor a double-click saves anything there.
            browser.okButtonClicked();
            browser.fileDoubleClicked (c.folder.getChildFile ("Bright.mtxp"));
            pump (60);
            EXPECT_FALSE (c.folder.getChildFile ("Bright.mtxp").exists());
            EXPECT_TRUE (browser.isVisible());
        }

        browser.hide();
    }
}

TEST (SaveBrowserRootTest, AcceptsOnlyTheRootAndWhatLiesBelowIt)
{
    TemporaryFolders folders;
    const auto root = MovaraFolders::userPresetRoot().getFullPathName();
    const auto sep = juce::File::getSeparatorString();

    struct Case
    {
        juce::String path;
        bool inside;
    };
    // The root itself and anything below it are inside. Siblings that share its name as a prefix,
    // and a path differing only in letter case, are not.
    const Case cases[] = {
        { root, true },
        { root + sep + "Keys" + sep + "Soft.mtxp", true },
        { root + " Old" + sep + "Soft.mtxp", false },
        { root + "-Old", false },
        { root + "2" + sep + "Soft.mtxp", false },
        { root.toLowerCase() + sep + "Soft.mtxp", false },
        { folders.documents.getFullPathName(), false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (MovaraPresetBrowser::isInsidePresetRoot (c.path, root), c.inside) << c.path;
}

TEST_F (SaveBrowser, NewFolderOpensTheDialogOverTheBrowser)
{
    openIn (root);
    clickAndWait (button ("New Folder"));

    auto* dialog = directChild (browser, "newFolderComponent_");
    ASSERT_TRUE (dialog->isVisible());
    EXPECT_TRUE (isFront (*dialog));
    EXPECT_FALSE (isModal (browser));
    snapshot (browser, "savebrowser-newfolder");

    // The dialog creates the folder where the browser is, and the browser gets the modal state back.
    auto* field = directChild<juce::TextEditor> (*dialog, "textEditor_");
    field->setText ("Pads", true);
    pump (300);
    clickAndWait (*directChild<juce::Button> (*dialog, "OK"));

    // The folder is created where the chooser is, which is the root here.
    EXPECT_TRUE (root.getChildFile ("Pads").isDirectory());
    EXPECT_FALSE (dialog->isVisible());
    EXPECT_TRUE (isFront (browser));
}

TEST_F (SaveBrowser, NewFolderDoesNothingWhenTheChooserFolderIsGone)
{
    const auto gone = root.getChildFile ("Gone");
    gone.createDirectory();
    openIn (gone);
    // Deleted after opening, so the chooser now shows a folder that no longer exists.
    gone.deleteRecursively();

    // Called directly: with no folder to create into, the dialog must stay hidden and the browser
    // must stay in front.
    browser.newFolderButtonClicked();
    EXPECT_FALSE (directChild (browser, "newFolderComponent_")->isVisible());
    EXPECT_TRUE (isFront (browser));
}

TEST_F (SaveBrowser, CancelClosesWithoutSaving)
{
    openIn (root);
    type ("Bright");
    clickAndWait (button ("CANCEL"));

    EXPECT_FALSE (browser.isVisible());
    EXPECT_FALSE (isModal (browser));
    // Zero files in the root, so CANCEL wrote nothing.
    EXPECT_EQ (root.getNumberOfChildFiles (juce::File::findFiles), 0);
}

TEST (SaveBrowserWildcard, BlankWildcardListsEveryFile)
{
    TemporaryFolders folders;
    folders.documents.getChildFile ("notes.txt").create();

    // An empty and a whitespace-only wildcard must both list every file, including a .txt file.
    for (const char* wildcard : { "", " \t\n" })
    {
        MovaraFileBrowser browser ("browser", "Save", folders.documents, wildcard,
                                   MovaraFileBrowser::saveFileMode, MovaraFileBrowser::saveAsTitle, 5, 3, 8);
        auto* chooser = findChildOfType<juce::FileBrowserComponent> (browser);
        ASSERT_NE (chooser, nullptr);
        EXPECT_TRUE (chooser->isFileSuitable (folders.documents.getChildFile ("notes.txt")));
    }
}

TEST (SaveBrowserModes, EachModeGivesItsChooserFlags)
{
    // The expected flags for each mode from 0 to 6, indexed by mode.
    const int expected[] = { 0, 5, 21, 29, 9, 134, 0 };

    for (int mode = 0; mode <= 6; ++mode)
        EXPECT_EQ (MovaraFileBrowser::chooserFlagsForMode (mode), expected[mode]) << "mode " << mode;

    // Only save mode has the New Folder button; an unknown mode builds an empty panel.
    TemporaryFolders folders;
    MovaraFileBrowser open ("browser", "Open", folders.documents, "*", MovaraFileBrowser::openFileMode, 2, 1, 3, 8);
    // Mode 9 is outside the table above.
    MovaraFileBrowser unknown ("browser", "Open", folders.documents, "*", 9, 1, 1, 3, 8);
    EXPECT_NE (directChild (open, "OK"), nullptr);
    EXPECT_EQ (directChild (open, "New Folder"), nullptr);
    EXPECT_EQ (unknown.getNumChildComponents(), 0);

    // Without buttons it could never be closed, so it is never shown.
    HostWindow host;
    host.addChildComponent (unknown);
    // A panel with no buttons stays hidden and takes no modal state.
    unknown.show();
    EXPECT_FALSE (unknown.isVisible());
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
}

// When the window gets the X focus back, JUCE may leave the keyboard focus on no component (or on
// one behind the browser) and hand the keys to the browser itself: they belong in the name box.
TEST_F (SaveBrowser, KeysThatReachThePanelItselfGoToTheNameBox)
{
    browser.show();
    pump (60);
    // Leaves no component focused, so the key presses reach the panel itself.
    juce::Component::unfocusAllComponents();

    for (auto c : juce::String ("Pad 2"))
        EXPECT_TRUE (host.pressKey (juce::KeyPress (c == ' ' ? juce::KeyPress::spaceKey : (int) c, 0, c)));

    EXPECT_EQ (nameBox().getText(), "Pad 2");
}
