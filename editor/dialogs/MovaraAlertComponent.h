#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>

class Movara2StateKickButton;

// A message panel over its parent, the parent's size, drawn from pictures: an icon, a centred
// white message and one button (OK) or two (OK and CANCEL). Modal while shown.
class MovaraAlertComponent : public juce::Component
{
public:
    // Icon kinds for show(); an unknown kind shows the warning triangle.
    enum AlertIcon
    {
        alertWarning = 1,
        alertOkFace = 2,
        alertSuccess = 3,
        alertError = 4
    };

    // Button face kinds shared by the dialogs; an unknown kind gives the OK face.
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

    explicit MovaraAlertComponent (const juce::String& componentName);
    ~MovaraAlertComponent() override;

    void paint (juce::Graphics&) override;

    virtual void setMessage (const juce::String& text);
    // Opens the panel modally with 1 or 2 buttons; any other count is ignored.
    virtual void show (int numButtons, int iconKind);
    virtual void close();
    virtual void okButtonClicked();
    virtual void cancelButtonClicked();
    // True when the parent is itself a modal overlay that must hand its modal state over.
    virtual void setParentIsModal (bool flag);

    juce::Image getIconImage (int kind) const;
    juce::Image getButtonImage (int kind) const;

protected:
    juce::Image backgroundImage_;
    juce::Image iconImage_;
    bool parentIsModal_ = false;
    int iconKind_ = alertWarning;
    int okFace_ = okFace;
    int cancelFace_ = cancelFace;
    std::unique_ptr<juce::Label> titleText_;
    std::unique_ptr<Movara2StateKickButton> okButton_;
    std::unique_ptr<Movara2StateKickButton> cancelButton_;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MovaraAlertComponent)
};
