#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>

class Movara2StateKickButton;
class MovaraAlertComponent;

// Asks for a folder name and creates that folder in the chooser's current folder. OK stays
// disabled while the name field is empty; Return acts as OK and Escape as CANCEL.
class MovaraNewFolderComponent : public juce::Component,
                                 public juce::Timer
{
public:
    // The chooser must outlive the dialog.
    MovaraNewFolderComponent (const juce::String& componentName,
                              juce::FileBrowserComponent* fileBrowser,
                              const juce::String& prompt);
    ~MovaraNewFolderComponent() override;

    void paint (juce::Graphics&) override;
    void timerCallback() override;
    bool keyPressed (const juce::KeyPress&) override;

    virtual void setParentIsModal (bool flag);
    // Opens the dialog modally with an empty name field.
    virtual void show();
    // Closes the dialog, gives the modal state back to the parent and stops the timer.
    virtual void hide();

private:
    void createTypedFolder();
    void showError (const juce::String& message);

    juce::Image backgroundImage_;
    bool parentIsModal_ = false;
    std::unique_ptr<juce::Label> titleText_;
    std::unique_ptr<juce::TextEditor> textEditor_;
    std::unique_ptr<Movara2StateKickButton> okButton_;
    std::unique_ptr<Movara2StateKickButton> cancelButton_;
    std::unique_ptr<MovaraAlertComponent> alertComponent_;
    juce::FileBrowserComponent* fileBrowser_ = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MovaraNewFolderComponent)
};
