#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>

class Movara2StateKickButton;
class MovaraNewFolderComponent;

// A modal overlay panel around JUCE's file chooser, with picture buttons OK and CANCEL and,
// in save mode, New Folder. A 200 ms timer keeps OK in line with the chooser.
class MovaraFileBrowser : public juce::Component,
                          public juce::TextEditor::Listener,
                          public juce::FileBrowserListener,
                          public juce::Timer
{
public:
    enum BrowserMode
    {
        openFileMode = 1,
        openFilesMode = 2,
        openFilesOrFoldersMode = 3,
        openFolderMode = 4,
        saveFileMode = 5
    };

    // Caption overlays; any other kind draws none.
    enum BrowserTitle
    {
        saveAsTitle = 1,
        loadTitle = 2,
        importTitle = 3
    };

    // Button face kinds, the same as the alert's; an unknown kind gives the OK face.
    enum ButtonFace
    {
        okFace = 1,
        cancelFace = 3,
        saveFace = 5,
        importFace = 7,
        newFolderFace = 8,
        downloadFace = 9,
        overwriteFace = 10
    };

    // The button text is accepted
    // for the callers' sake and not shown. A mode outside 1 to 5 builds an empty panel.
    MovaraFileBrowser (const juce::String& componentName,
                       const juce::String& buttonText,
                       const juce::File& startFolder,
                       const juce::String& wildcard,
                       int mode,
                       int titleKind,
                       int okFaceKind,
                       int cancelFaceKind,
                       int newFolderFaceKind);
    ~MovaraFileBrowser() override;

    void paint (juce::Graphics&) override;

    void selectionChanged() override;
    void fileClicked (const juce::File&, const juce::MouseEvent&) override;
    void fileDoubleClicked (const juce::File&) override;
    void browserRootChanged (const juce::File&) override;

    void timerCallback() override;
    bool keyPressed (const juce::KeyPress&) override;

    // Opens the panel modally with a re-read listing and an empty, focused file-name box.
    virtual void show();
    virtual void hide();
    virtual void createChildComponents (int chooserFlags);
    virtual void okButtonClicked();
    virtual void cancelButtonClicked();
    virtual void newFolderButtonClicked();
    virtual void setParentIsModal (bool flag);

    juce::Image getButtonImage (int kind) const;

    // The chooser flags for a mode, 0 for a mode outside 1 to 5.
    static int chooserFlagsForMode (int mode);

protected:
    // Turns a button on (opaque, enabled) or off (half transparent, disabled).
    static void setButtonOn (juce::Component* button, bool on);
    juce::TextEditor* findFileNameBox() const;

    juce::String wildcard_;
    juce::File rootFolder_;
    int mode_ = saveFileMode;
    int titleKind_ = saveAsTitle;
    int okFace_ = 0;
    int cancelFace_ = 0;
    int newFolderFace_ = 0;
    bool parentIsModal_ = false;
    juce::Image backgroundImage_;
    juce::Image titleImage_;
    std::unique_ptr<juce::Label> titleText_;
    std::unique_ptr<Movara2StateKickButton> okButton_;
    std::unique_ptr<Movara2StateKickButton> cancelButton_;
    std::unique_ptr<Movara2StateKickButton> newFolderButton_;
    std::unique_ptr<juce::FileBrowserComponent> fileBrowser_;
    std::unique_ptr<juce::WildcardFileFilter> fileFilter_;
    std::unique_ptr<MovaraNewFolderComponent> newFolderComponent_;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MovaraFileBrowser)
};
