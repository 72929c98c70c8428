// Typing a name into the plug-in's name boxes while the plug-in's window sits in a host window
// and the window manager and the host move the X focus about, as in a DAW: a click into the box,
// then the typed text must land in it, every letter. Some hosts take the X focus back for a
// window of their own right after a click into the plug-in's window lands.
#include "HostedEditorFixture.h"

#include <chrono>
#include <thread>

namespace
{
// Places in the editor's window (the plug-in draws a fixed layout).
// The save browser's "file:" box, its SAVE and NEW FOLDER buttons.
const juce::Point<int> fileNameBox { 187, 319 };
const juce::Rectangle<int> fileNameBoxArea { 70, 308, 234, 22 };
const juce::Point<int> saveButton { 245, 361 };
const juce::Point<int> newFolderButton { 82, 361 };
// The new-folder dialog's name box and its OK button.
const juce::Point<int> folderNameBox { 163, 241 };
const juce::Point<int> folderOkButton { 82, 332 };
// The dialog's prompt, above its name box.
const juce::Rectangle<int> folderPrompt { 30, 190, 265, 16 };

// The middle of a button: its look tells whether it is on.
juce::Rectangle<int> buttonFace (juce::Point<int> centre)
{
    return juce::Rectangle<int> (24, 8).withCentre (centre);
}

std::string namesIn (const juce::File& folder)
{
    juce::StringArray names;

    for (const auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories, false))
        names.add (file.getFileName());

    return names.joinIntoString (", ").toStdString();
}

enum class NameBox
{
    saveBrowser,
    newFolderDialog
};

struct TypingCase
{
    const char* name;
    NameBox box;
    // Whether the other window takes the X focus the moment the click has given it to the plug-in.
    bool hostTakesFocusBack;
    // From the release of the click to the first key, beyond the moment the hand takes to move on
    // (about 0.1 s): none, as a quick typist, or a second.
    int pauseBeforeTypingMs;
    // Whether another window takes the X focus for a moment in the middle of the typing and the
    // plug-in gets it back, as in a host that handles some keys itself.
    bool focusLeavesWhileTyping = false;
};

std::ostream& operator<< (std::ostream& out, const TypingCase& c)
{
    return out << c.name;
}

// FILE > Save Preset As..., with the X focus in another window before it.
class HostEditorTyping : public HostedEditorFixture,
                         public ::testing::WithParamInterface<TypingCase>
{
protected:
    void SetUp() override
    {
        HostedEditorFixture::SetUp();

        if (! IsSkipped() && ! HasFatalFailure())
        {
            ASSERT_NO_FATAL_FAILURE (focusAnotherWindow());
            ASSERT_NO_FATAL_FAILURE (openSaveBrowser());
        }
    }

    // As a user goes about it, with work in another window between the steps: a look into the
    // file box, then New Folder. Each click comes while the plug-in's window is without the X
    // focus, as every click does in a host that keeps the focus for itself. New Folder gets a
    // quick click, released at once: the dialog then opens before the window has the X focus
    // back, so it cannot take the focus itself when it opens.
    void openNewFolderDialog()
    {
        // The plug-in handles the click (its box shows the caret) before the click elsewhere: on
        // a loaded machine it may read the press late, and the focus it then takes for the box
        // would come after the other window's, and stay.
        const auto boxBefore = picture (fileNameBoxArea);
        play (XdoTool::Script().click (onScreen (fileNameBox)), 0);
        ASSERT_TRUE (waitForPictureChange (fileNameBoxArea, boxBefore, "the file box to show its caret after the click"));
        ASSERT_NO_FATAL_FAILURE (focusAnotherWindow());
        const auto before = picture (folderPrompt);
        play (XdoTool::Script().click (onScreen (newFolderButton), 0), 0);
        ASSERT_TRUE (waitForPictureChange (folderPrompt, before, "the new-folder dialog to show"));
    }

    HostEditorX11::WindowId windowOf (juce::Component& c) const
    {
        return (HostEditorX11::WindowId) c.getPeer()->getNativeHandle();
    }
};
} // namespace

TEST_P (HostEditorTyping, EveryLetterTypedAfterAClickIntoTheNameBoxLandsThere)
{
    const auto& c = GetParam();
    const auto inSaveBrowser = c.box == NameBox::saveBrowser;

    if (! inSaveBrowser)
    {
        ASSERT_NO_FATAL_FAILURE (openNewFolderDialog());
    }

    // The click into the box comes from another window.
    ASSERT_NO_FATAL_FAILURE (focusAnotherWindow());

    const auto box = inSaveBrowser ? fileNameBox : folderNameBox;
    const auto confirm = inSaveBrowser ? saveButton : folderOkButton;
    const juce::String name = inSaveBrowser ? "Typed Name 5148" : "Live Set";
    const auto made = inSaveBrowser ? presetRoot().getChildFile (name + ".mtxp") : presetRoot().getChildFile (name);
    const auto confirmOff = picture (buttonFace (confirm));

    // The windows' ids are read here, on the message thread: the script's actions run on a thread
    // of their own, which must not touch JUCE's components.
    const auto hostWindow = windowOf (*window);
    const auto otherWindowId = windowOf (*otherWindow);
    HostEditorX11::FocusRecorder focus ({ { pluginWindow, "plug-in" }, { hostWindow, "host" }, { otherWindowId, "other window" } });
    std::function<void()> takeFocusBack;

    if (c.hostTakesFocusBack)
        takeFocusBack = [&] {
            focus.note ("the click is released; the other window takes the focus once the plug-in has it");
            if (! HostEditorX11::takeFocusOnceItReaches (pluginWindow, otherWindowId, 5000))
                focus.note ("the plug-in never had the focus");
        };

    auto typing = XdoTool::Script().click (onScreen (box), 200, takeFocusBack);

    if (c.pauseBeforeTypingMs > 0)
        typing.wait (c.pauseBeforeTypingMs);

    typing.then ([&] { focus.note ("typing starts"); });

    if (c.focusLeavesWhileTyping)
    {
        const auto half = name.length() / 2;
        typing.type (name.substring (0, half)).then ([&] {
            focus.note ("the other window takes the focus for a moment");
            HostEditorX11::takeFocusOnceItReaches (pluginWindow, otherWindowId, 5000);
            std::this_thread::sleep_for (std::chrono::milliseconds (200));
            HostEditorX11::takeFocusOnceItReaches (otherWindowId, pluginWindow, 0);
            std::this_thread::sleep_for (std::chrono::milliseconds (200));
        });
        typing.type (name.substring (half));
    }
    else
    {
        typing.type (name);
    }

    play (typing, 0);

    // The box holds text once its OK button turns on; then the click on OK.
    ASSERT_TRUE (waitForPictureChange (buttonFace (confirm), confirmOff, "the OK button to turn on (the box to hold text)"))
        << "X focus changes:\n"
        << focus.events();
    play (XdoTool::Script().click (onScreen (confirm)), 0);

    EXPECT_TRUE (WaitFor::condition ([&] { return made.exists(); }, "\"" + made.getFileName().toStdString() + "\""))
        << "in the preset folder: " << namesIn (presetRoot()) << "\nX focus changes:\n"
        << focus.events();
}

INSTANTIATE_TEST_SUITE_P (
    HostEditorTyping, HostEditorTyping,
    ::testing::Values (TypingCase { "SaveBrowserAtOnce", NameBox::saveBrowser, false, 0 },
                       TypingCase { "SaveBrowserAtOnceHostTakesFocusBack", NameBox::saveBrowser, true, 0 },
                       TypingCase { "SaveBrowserASecondLaterHostTakesFocusBack", NameBox::saveBrowser, true, 1000 },
                       TypingCase { "SaveBrowserFocusLeavesAndComesBackWhileTyping", NameBox::saveBrowser, false, 0, true },
                       TypingCase { "NewFolderDialogAtOnce", NameBox::newFolderDialog, false, 0 },
                       TypingCase { "NewFolderDialogAtOnceHostTakesFocusBack", NameBox::newFolderDialog, true, 0 },
                       TypingCase { "NewFolderDialogASecondLaterHostTakesFocusBack", NameBox::newFolderDialog, true, 1000 },
                       TypingCase { "NewFolderDialogFocusLeavesAndComesBackWhileTyping", NameBox::newFolderDialog, false, 0, true }),
    [] (const auto& info) { return std::string (info.param.name); });
