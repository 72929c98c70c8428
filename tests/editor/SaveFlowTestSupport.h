#pragma once

// Drives the editor's save flow as a user does (the option menu, the save browser with its
// file-name box, New Folder and the overwrite prompts) and reads what the user then sees.

#include "editor/EditorTestSupport.h"

#include "editor/dialogs/MovaraAlertComponent.h"
#include "editor/dialogs/MovaraPresetBrowser.h"
#include "editor/presets/MovaraPresetMenu.h"

#include <pwd.h>
#include <set>

namespace SaveFlowTestSupport
{
using namespace DialogTestSupport;

// The alert's icon kind, read through a derived class's view of the protected member.
struct AlertView : public MovaraAlertComponent
{
    using MovaraAlertComponent::iconKind_;
};

inline int iconKindOf (MovaraAlertComponent& alert) { return alert.*(&AlertView::iconKind_); }

// A file of this name in the folder, built from the text alone (no JUCE path parsing).
inline juce::File entry (const juce::File& folder, const juce::String& name)
{
    return juce::File (folder.getFullPathName() + "/" + name);
}

// Every entry directly in the folders that a name read as a path could reach: the working
// folder, the home folder and the homes of "~root" and "~daemon". A save or new folder that
// escaped the temporary tree would show up here.
class OutsideWatch
{
public:
    OutsideWatch() { before_ = list(); }

    bool unchanged() const { return list() == before_; }

private:
    static std::set<juce::String> list()
    {
        juce::Array<juce::File> folders { juce::File::getCurrentWorkingDirectory(),
                                          juce::File::getSpecialLocation (juce::File::userHomeDirectory) };

        for (auto* user : { "root", "daemon" })
            if (auto* pw = ::getpwnam (user))
                folders.add (juce::File (juce::String::fromUTF8 (pw->pw_dir)));

        std::set<juce::String> entries;

        for (const auto& folder : folders)
            for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
                entries.insert (f.getFullPathName());

        return entries;
    }

    std::set<juce::String> before_;
};

class SaveFlowFixture : public EditorTestSupport::EditorFixture
{
protected:
    MovaraPresetMenu& menu() { return child<MovaraPresetMenu> ("presetMenu_"); }
    MovaraPresetBrowser& browser() { return child<MovaraPresetBrowser> ("savePresetBrowser_"); }
    MovaraAlertComponent& alert() { return child<MovaraAlertComponent> ("alert_"); }
    juce::FileBrowserComponent& chooser() { return *findChildOfType<juce::FileBrowserComponent> (browser()); }
    juce::TextEditor& nameBox() { return *findChildOfType<juce::TextEditor> (chooser()); }
    juce::Button& browserButton (const juce::String& name) { return *directChild<juce::Button> (browser(), name); }
    MovaraAlertComponent& browserPrompt() { return *directChild<MovaraAlertComponent> (browser(), "overwriteComponent_"); }
    juce::Component& newFolderDialog() { return *directChild (browser(), "newFolderComponent_"); }

    juce::String alertText() { return directChild<juce::Label> (alert(), "titleText_")->getText(); }

    // "Save Preset As..." from the option menu, with the chooser moved to a folder.
    void openSaveBrowserIn (const juce::File& folder)
    {
        editor->optionMenuItemSelected (2);
        chooser().setRoot (folder);
        pump (300);
    }

    // Types a name into the file-name box, waits until the browser's timer has turned OK on,
    // then presses it and waits until the save has been answered (the browser closed, or a
    // prompt or the alert shown). Waiting on the outcome, not on a fixed time, keeps this
    // right on a loaded machine.
    void typeAndSave (const juce::String& name)
    {
        nameBox().setText (name, true);
        pump (300);
        auto& ok = browserButton ("OK");
        EXPECT_TRUE (pumpUntil ([&ok] { return ok.isEnabled(); }, 5000)) << "OK stayed off for " << name;
        ok.triggerClick();
        pumpUntil ([this] { return ! browser().isVisible() || browserPrompt().isVisible() || alert().isVisible(); }, 5000);
        pump (60);
    }

    // Creates a folder through the browser's New Folder dialog.
    void createFolderNamed (const juce::String& name)
    {
        browserButton ("New Folder").triggerClick();
        pump (60);
        directChild<juce::TextEditor> (newFolderDialog(), "textEditor_")->setText (name, true);
        pump (300);
        auto& ok = *directChild<juce::Button> (newFolderDialog(), "OK");
        EXPECT_TRUE (pumpUntil ([&ok] { return ok.isEnabled(); }, 5000)) << "OK stayed off for " << name;
        ok.triggerClick();
        pumpUntil ([this] { return ! newFolderDialog().isVisible(); }, 5000);
        pump (60);
    }

    // Writes the processor's current setting, with band 1 at the value, as the file.
    juce::File writePresetAt (const juce::File& file, float band1)
    {
        const auto before = processor->freqLevel1Parameter->get();
        *processor->freqLevel1Parameter = band1;
        file.getParentDirectory().createDirectory();
        // Written in place: JUCE's own XML file writing adds a long temporary name, which a
        // 255-byte name has no room for.
        juce::FileOutputStream out (file);
        EXPECT_TRUE (out.openedOk()) << file.getFullPathName();
        processor->createStateXml (true)->writeTo (out);
        *processor->freqLevel1Parameter = before;
        return file;
    }

    OutsideWatch outside;
};
} // namespace SaveFlowTestSupport
