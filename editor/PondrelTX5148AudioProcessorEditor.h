#pragma once

#include "editor/lookandfeel/LookAndFeel_MovaraJ5.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class PondrelTX5148AudioProcessor;
class Movara2StateButton;
class Movara2StateKickButton;
class Movara4StateButton3PDT;
class MovaraVerticalSwitchJ5;
class MovaraMovingBackgroundVerticalSlider;
class MovaraPresetMenu;
class MovaraPresetBrowser;
class MovaraOverwriteComponent;
class MovaraAlertComponent;
class MovaraSplashScreen;
class MenuDismissClickCatcher;
class MovaraTypingFocusKeeper;

// The plug-in's fixed-size window, drawn from pictures. The processor never calls the editor:
// a 50 ms timer polls the processor's change flags and brings the controls in line, and the
// controls' callbacks act on the processor's parameters and preset operations directly.
// While an editor is open its look-and-feel is the process-wide default, so that menus,
// lists and text fields take the dark scheme.
class PondrelTX5148AudioProcessorEditor : public juce::AudioProcessorEditor,
                                          public juce::Timer,
                                          private juce::FocusChangeListener
{
public:
    explicit PondrelTX5148AudioProcessorEditor (PondrelTX5148AudioProcessor&);
    ~PondrelTX5148AudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;

    // Copies the factory presets that the settings file does not record as installed.
    void installDefaultPresets();
    // Runs an item of the option menu; any other id (0 for no pick) does nothing.
    void optionMenuItemSelected (int id);
    // Makes sure the user preset root exists.
    void createUserPresetFolder();

private:
    void onFileButtonClicked();
    void onPresetDecClicked();
    void onPresetIncClicked();
    void onPresetMenuChanged();
    void loadCurrentPreset();
    void onAbClicked();
    void onAbCopyClicked();
    void onBypassClicked();
    void onTypeKnobValueChange();
    void onType1ShortcutClicked();
    void onType2ShortcutClicked();
    void onType3ShortcutClicked();
    void selectEqualizerType (int index);
    void onSlider1FaderValueChange();
    void onSlider2FaderValueChange();
    void onSlider3FaderValueChange();
    void onSlider4FaderValueChange();
    void onSlider5FaderValueChange();
    void onSlider6FaderValueChange();
    void onSlider7FaderValueChange();
    void onLevelKnobValueChange();
    static void assignFaderValue (const juce::Slider& fader, juce::AudioParameterFloat& parameter);
    void onAboutShowClicked();
    void saveOverCurrentPresetOrBrowse();
    // A save that did not write its file says so, with the error icon.
    void showSaveFailedAlert();
    void showUserManual();
    void globalFocusChanged (juce::Component* focusedComponent) override;
    void refreshControlsFromParameters();
    void recheckPresetLabel();

    LookAndFeel_MovaraJ5 lookAndFeel_;
    PondrelTX5148AudioProcessor& processor_;
    bool v100Copied_ = false;
    bool v110Copied_ = false;
    juce::Image backgroundImage_;
    bool presetRefreshPending_ = true;
    int presetRefreshCount_ = 0;

    // Children, in declaration order; the constructor creates them in their stacking order.
    std::unique_ptr<Movara2StateKickButton> fileButton_;
    std::unique_ptr<Movara2StateKickButton> presetDecButton_;
    std::unique_ptr<Movara2StateKickButton> presetIncButton_;
    std::unique_ptr<MovaraPresetMenu> presetMenu_;
    std::unique_ptr<Movara2StateButton> abButton_;
    std::unique_ptr<Movara2StateKickButton> abCopyButton_;
    std::unique_ptr<Movara4StateButton3PDT> bypassButton_;
    std::unique_ptr<MovaraVerticalSwitchJ5> typeKnob_;
    std::unique_ptr<MovaraMovingBackgroundVerticalSlider> slider1Fader_;
    std::unique_ptr<MovaraMovingBackgroundVerticalSlider> slider2Fader_;
    std::unique_ptr<MovaraMovingBackgroundVerticalSlider> slider3Fader_;
    std::unique_ptr<MovaraMovingBackgroundVerticalSlider> slider4Fader_;
    std::unique_ptr<MovaraMovingBackgroundVerticalSlider> slider5Fader_;
    std::unique_ptr<MovaraMovingBackgroundVerticalSlider> slider6Fader_;
    std::unique_ptr<MovaraMovingBackgroundVerticalSlider> slider7Fader_;
    std::unique_ptr<MovaraMovingBackgroundVerticalSlider> levelKnob_;
    std::unique_ptr<Movara2StateKickButton> type1ShortcutButton_;
    std::unique_ptr<Movara2StateKickButton> type2ShortcutButton_;
    std::unique_ptr<Movara2StateKickButton> type3ShortcutButton_;
    std::unique_ptr<MovaraPresetBrowser> savePresetBrowser_;
    std::unique_ptr<MovaraOverwriteComponent> overwritePresetComponent_;
    std::unique_ptr<MovaraAlertComponent> alert_;
    std::unique_ptr<Movara2StateKickButton> aboutShowButton_;
    std::unique_ptr<MovaraSplashScreen> aboutContainer_;
    std::unique_ptr<MenuDismissClickCatcher> menuDismissClickCatcher_;
    // Watches the clicks into text boxes; made last, gone first.
    std::unique_ptr<MovaraTypingFocusKeeper> typingFocusKeeper_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PondrelTX5148AudioProcessorEditor)
};
