#include "editor/PondrelTX5148AudioProcessorEditor.h"

#include "editor/MovaraEditorOptionMenu.h"
#include "editor/MovaraWebAddresses.h"
#include "editor/controls/MenuDismissClickCatcher.h"
#include "editor/controls/Movara2StateButton.h"
#include "editor/controls/Movara2StateKickButton.h"
#include "editor/controls/Movara4StateButton3PDT.h"
#include "editor/controls/MovaraMovingBackgroundVerticalSlider.h"
#include "editor/controls/MovaraVerticalSwitchJ5.h"
#include "editor/desktop/MovaraDesktopLauncher.h"
#include "editor/dialogs/MovaraAlertComponent.h"
#include "editor/dialogs/MovaraOverwriteComponent.h"
#include "editor/dialogs/MovaraPresetBrowser.h"
#include "editor/dialogs/MovaraSplashScreen.h"
#include "editor/dialogs/MovaraTypingFocusKeeper.h"
#include "editor/presets/MovaraDefaultPresetInstaller.h"
#include "editor/presets/MovaraPresetMenu.h"
#include "editor/presets/MovaraSettingsFile.h"
#include "editor/presets/PresetFileAccess.h"
#include "engine/PondrelTX5148AudioProcessor.h"
#include "engine/folders/MovaraFolders.h"

#include "PondrelPictures.h"

// Decodes one of the embedded pictures afresh.
#define PONDREL_PICTURE(name) juce::ImageFileFormat::loadFrom (PondrelPictures::name##_png, (size_t) PondrelPictures::name##_pngSize)

namespace
{
// "onBypass" is on (the equaliser heard) from half way up. The parameter classes hide
// getValue, so it is read through the base.
bool isEqualiserOn (juce::AudioProcessorParameter& onBypass)
{
    return onBypass.getValue() >= 0.5f;
}

constexpr int editorWidth = 325;
constexpr int editorHeight = 454;
constexpr double typeSwitchDragLength = 45.0;
constexpr int presetLabelRechecks = 3;

// The name under which the user knows a preset: its path below the user preset root.
juce::String pathBelowRoot (const juce::File& root, const juce::File& file)
{
    if (file.isAChildOf (root))
        return file.getFullPathName().substring (root.getFullPathName().length() + 1);

    // Reached through a symbolic link or an absolute path of another spelling.
    return PresetFileAccess::canonicalFile (file).getRelativePathFrom (PresetFileAccess::canonicalFile (root));
}

// Shows the message in the alert when no program could open a file, folder or page. The news
// can come late, when the opener gives up: by then the host may have closed the editor, and
// with it the alert.
MovaraDesktopLauncher::FailureHandler alertWhenNothingOpensIt (MovaraAlertComponent& alert, const juce::String& message)
{
    return [safeAlert = juce::Component::SafePointer<MovaraAlertComponent> (&alert), message] {
        if (safeAlert == nullptr)
            return;

        safeAlert->setMessage (message);
        safeAlert->show (1, MovaraAlertComponent::alertError);
    };
}
} // namespace

//==============================================================================
PondrelTX5148AudioProcessorEditor::PondrelTX5148AudioProcessorEditor (PondrelTX5148AudioProcessor& p)
    : juce::AudioProcessorEditor (p),
      processor_ (p)
{
    juce::Desktop::getInstance().setDefaultLookAndFeel (&lookAndFeel_);

    v100Copied_ = false;
    v110Copied_ = false;
    MovaraSettingsFile::read (MovaraFolders::settingsFile(), v100Copied_, v110Copied_);
    installDefaultPresets();

    backgroundImage_ = PONDREL_PICTURE (editorBackground);

    const auto presetRoot = MovaraFolders::userPresetRoot();
    auto& program = processor_.programs[processor_.currentProgram.load()];
    const bool settingBActive = program.activeChannel.load() != 0;

    auto makeKickButton = [this] (std::unique_ptr<Movara2StateKickButton>& button, const char* name,
                                  juce::Image picture, std::function<void()> callback) {
        button = std::make_unique<Movara2StateKickButton> (name);
        addAndMakeVisible (*button);
        button->setImage (picture);
        button->onClick = std::move (callback);
    };

    makeKickButton (fileButton_, "fileButton_", PONDREL_PICTURE (fileButtonImage), [this] { onFileButtonClicked(); });
    makeKickButton (presetDecButton_, "presetDecButton_", PONDREL_PICTURE (presetDecButtonImage), [this] { onPresetDecClicked(); });
    makeKickButton (presetIncButton_, "presetIncButton_", PONDREL_PICTURE (presetIncButtonImage), [this] { onPresetIncClicked(); });

    presetMenu_ = std::make_unique<MovaraPresetMenu> ("presetMenu_");
    addAndMakeVisible (*presetMenu_);
    presetMenu_->setRootFolder (presetRoot.getFullPathName());
    presetMenu_->setWildcard ("*.mtxp");
    presetMenu_->setCurrentPath (processor_.getCurrentPresetPath());
    presetMenu_->setColour (juce::Label::textColourId, juce::Colour (0xff000000));
    presetMenu_->onTextChange = [this] { onPresetMenuChanged(); };

    abButton_ = std::make_unique<Movara2StateButton> ("abButton_");
    addAndMakeVisible (*abButton_);
    abButton_->setImage (PONDREL_PICTURE (abButtonImage));
    abButton_->setToggleState (settingBActive, juce::dontSendNotification);
    abButton_->onClick = [this] { onAbClicked(); };

    // Decoded directly, not through JUCE's image cache: the cache's purge timer would outlive
    // the editor and be torn down off the message thread when a host unloads the plug-in.
    makeKickButton (abCopyButton_, "abCopyButton_",
                    settingBActive ? PONDREL_PICTURE (abCopyBToAImage) : PONDREL_PICTURE (abCopyAToBImage),
                    [this] { onAbCopyClicked(); });

    bypassButton_ = std::make_unique<Movara4StateButton3PDT> ("bypassButton_");
    addAndMakeVisible (*bypassButton_);
    bypassButton_->setImage (PONDREL_PICTURE (bypassFootswitchStrip));
    bypassButton_->setToggleState (isEqualiserOn (*processor_.onBypassParameter), juce::dontSendNotification);
    bypassButton_->onClick = [this] { onBypassClicked(); };

    typeKnob_ = std::make_unique<MovaraVerticalSwitchJ5> ("typeKnob_");
    addAndMakeVisible (*typeKnob_);
    typeKnob_->setImage (PONDREL_PICTURE (typeSwitchStrip));
    typeKnob_->setReversed (false);
    typeKnob_->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    typeKnob_->setState (processor_.equalizerTypeParameter->getIndex());
    typeKnob_->onValueChange = [this] { onTypeKnobValueChange(); };

    auto makeFader = [this] (std::unique_ptr<MovaraMovingBackgroundVerticalSlider>& fader, const char* name,
                             juce::Image picture, const juce::AudioParameterFloat& parameter, std::function<void()> callback) {
        fader = std::make_unique<MovaraMovingBackgroundVerticalSlider> (name);
        addAndMakeVisible (*fader);
        fader->setImage (picture);
        fader->setSliderStyle (juce::Slider::LinearVertical);
        fader->setValue (parameter.get(), juce::dontSendNotification);
        fader->setDoubleClickReturnValue (true, 0.5, juce::ModifierKeys::altModifier);
        fader->onValueChange = std::move (callback);
    };

    makeFader (slider1Fader_, "slider1Fader_", PONDREL_PICTURE (slider1FaderStrip), *processor_.freqLevel1Parameter, [this] { onSlider1FaderValueChange(); });
    makeFader (slider2Fader_, "slider2Fader_", PONDREL_PICTURE (slider2FaderStrip), *processor_.freqLevel2Parameter, [this] { onSlider2FaderValueChange(); });
    makeFader (slider3Fader_, "slider3Fader_", PONDREL_PICTURE (slider3FaderStrip), *processor_.freqLevel3Parameter, [this] { onSlider3FaderValueChange(); });
    makeFader (slider4Fader_, "slider4Fader_", PONDREL_PICTURE (slider4FaderStrip), *processor_.freqLevel4Parameter, [this] { onSlider4FaderValueChange(); });
    makeFader (slider5Fader_, "slider5Fader_", PONDREL_PICTURE (slider5FaderStrip), *processor_.freqLevel5Parameter, [this] { onSlider5FaderValueChange(); });
    makeFader (slider6Fader_, "slider6Fader_", PONDREL_PICTURE (slider6FaderStrip), *processor_.freqLevel6Parameter, [this] { onSlider6FaderValueChange(); });
    makeFader (slider7Fader_, "slider7Fader_", PONDREL_PICTURE (slider7FaderStrip), *processor_.freqLevel7Parameter, [this] { onSlider7FaderValueChange(); });
    makeFader (levelKnob_, "levelKnob_", PONDREL_PICTURE (levelFaderStrip), *processor_.levelParameter, [this] { onLevelKnobValueChange(); });

    makeKickButton (aboutShowButton_, "aboutShowButton_", {}, [this] { onAboutShowClicked(); });

    makeKickButton (type1ShortcutButton_, "type1ShortcutButton_", {}, [this] { onType1ShortcutClicked(); });
    makeKickButton (type2ShortcutButton_, "type2ShortcutButton_", {}, [this] { onType2ShortcutClicked(); });
    makeKickButton (type3ShortcutButton_, "type3ShortcutButton_", {}, [this] { onType3ShortcutClicked(); });

    // Above the type shortcuts: while the box is shown, a press on their places must reach the
    // box and close it, not fall on a shortcut that the box's modal state then blocks.
    aboutContainer_ = std::make_unique<MovaraSplashScreen> ("aboutContainer_");
    addChildComponent (*aboutContainer_);

    savePresetBrowser_ = std::make_unique<MovaraPresetBrowser> ("savePresetBrowser_", "Save", presetRoot, "*.mtxp",
                                                                MovaraFileBrowser::saveFileMode, MovaraFileBrowser::saveAsTitle,
                                                                MovaraFileBrowser::saveFace, MovaraFileBrowser::cancelFace,
                                                                MovaraFileBrowser::newFolderFace,
                                                                &processor_, presetMenu_.get());
    addChildComponent (*savePresetBrowser_);
    savePresetBrowser_->setParentIsModal (false);

    overwritePresetComponent_ = std::make_unique<MovaraOverwriteComponent> ("overwritePresetComponent_", &processor_, presetMenu_.get());
    addChildComponent (*overwritePresetComponent_);
    overwritePresetComponent_->setParentIsModal (false);

    alert_ = std::make_unique<MovaraAlertComponent> ("alert_");
    addChildComponent (*alert_);
    alert_->setParentIsModal (false);

    // Last, over everything: a click that closes a popup menu must not reach what lies beneath.
    menuDismissClickCatcher_ = std::make_unique<MenuDismissClickCatcher>();
    addAndMakeVisible (*menuDismissClickCatcher_);

    // Every save (the overwrite prompts, the save browser) goes through the preset menu, which
    // reports a file it could not write.
    presetMenu_->onSaveFailed = [this] { showSaveFailedAlert(); };

    // The first tick then refreshes every control and the preset label.
    processor_.valuesChanged = true;
    processor_.channelChanged = true;
    processor_.presetChanged = true;

    presetRefreshPending_ = true;
    presetRefreshCount_ = 0;

    setSize (backgroundImage_.isValid() ? backgroundImage_.getWidth() : editorWidth,
             backgroundImage_.isValid() ? backgroundImage_.getHeight() : editorHeight);
    // The editor holds the keyboard focus that a click on one of its controls hands on (the
    // controls want none): the window then has the X focus while a menu is open (JUCE closes its
    // menus when no component of the process has the focus), and a focus given back behind an
    // open panel is moved on to the panel (globalFocusChanged).
    setWantsKeyboardFocus (true);
    juce::Desktop::getInstance().addFocusChangeListener (this);
    // A click into a name box keeps the focus there while the user types, even when the host
    // takes the window's focus back right after the click.
    typingFocusKeeper_ = std::make_unique<MovaraTypingFocusKeeper> (*this);
    startTimer (50);
}

PondrelTX5148AudioProcessorEditor::~PondrelTX5148AudioProcessorEditor()
{
    typingFocusKeeper_.reset();
    juce::Desktop::getInstance().removeFocusChangeListener (this);

    // The overlays that point at presetMenu_ go before it; it goes last, with the members.
    fileButton_.reset();
    presetDecButton_.reset();
    presetIncButton_.reset();
    abButton_.reset();
    abCopyButton_.reset();
    bypassButton_.reset();
    typeKnob_.reset();
    slider1Fader_.reset();
    slider2Fader_.reset();
    slider3Fader_.reset();
    slider4Fader_.reset();
    slider5Fader_.reset();
    slider6Fader_.reset();
    slider7Fader_.reset();
    levelKnob_.reset();
    type1ShortcutButton_.reset();
    type2ShortcutButton_.reset();
    type3ShortcutButton_.reset();
    aboutShowButton_.reset();
    aboutContainer_.reset();
    savePresetBrowser_.reset();
    overwritePresetComponent_.reset();
    alert_.reset();
    menuDismissClickCatcher_.reset();

    MovaraSettingsFile::write (MovaraFolders::settingsFile(), v100Copied_, v110Copied_);

    stopTimer();
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

//==============================================================================
void PondrelTX5148AudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));
    g.drawImage (backgroundImage_, 0, 0, backgroundImage_.getWidth(), backgroundImage_.getHeight(),
                 0, 0, backgroundImage_.getWidth(), backgroundImage_.getHeight());
}

void PondrelTX5148AudioProcessorEditor::resized()
{
    fileButton_->setBounds (4, 3, 60, 29);
    presetDecButton_->setBounds (262, 3, 29, 29);
    presetIncButton_->setBounds (291, 3, 29, 29);
    presetMenu_->setBounds (67, 3, 192, 26);
    abButton_->setBounds (105, 37, 37, 19);
    abCopyButton_->setBounds (165, 33, 70, 24);
    bypassButton_->setBounds (238, 357, 55, 96);
    typeKnob_->setBounds (37, 314, 43, 71);
    typeKnob_->setDragLength (typeSwitchDragLength);

    const int faderX[] = { 38, 69, 99, 130, 160, 191, 221 };
    MovaraMovingBackgroundVerticalSlider* const bandFaders[] = { slider1Fader_.get(), slider2Fader_.get(), slider3Fader_.get(),
                                                                 slider4Fader_.get(), slider5Fader_.get(), slider6Fader_.get(),
                                                                 slider7Fader_.get() };
    for (int i = 0; i < 7; ++i)
        bandFaders[i]->setBounds (faderX[i], 114, 25, 165);

    levelKnob_->setBounds (261, 114, 25, 165);
    aboutShowButton_->setBounds (13, 379, 112, 65);
    type1ShortcutButton_->setBounds (92, 314, 42, 12);
    type2ShortcutButton_->setBounds (92, 332, 30, 12);
    type3ShortcutButton_->setBounds (92, 353, 30, 12);
    savePresetBrowser_->setBounds (0, 0, editorWidth, editorHeight);
    overwritePresetComponent_->setBounds (0, 0, editorWidth, editorHeight);
    alert_->setBounds (0, 0, editorWidth, editorHeight);
    aboutContainer_->setBounds (0, 0, editorWidth, editorHeight);
    menuDismissClickCatcher_->setBounds (0, 0, editorWidth, editorHeight);
}

//==============================================================================
void PondrelTX5148AudioProcessorEditor::timerCallback()
{
    // Each flag is cleared as it is taken, before the state it announces is read: a change that
    // the audio thread makes meanwhile raises it again for the next tick instead of being lost.
    if (processor_.valuesChanged.exchange (false))
    {
        refreshControlsFromParameters();

        if (processor_.channelChanged.exchange (false))
        {
            const bool settingBActive = processor_.programs[processor_.currentProgram.load()].activeChannel.load() != 0;
            abButton_->setToggleState (settingBActive, juce::dontSendNotification);
            abCopyButton_->setImage (abButton_->getToggleState() ? PONDREL_PICTURE (abCopyBToAImage)
                                                                 : PONDREL_PICTURE (abCopyAToBImage));
        }

        if (processor_.presetChanged.exchange (false))
        {
            recheckPresetLabel();
            presetRefreshPending_ = true;
            presetRefreshCount_ = 0;
        }
        else
        {
            presetMenu_->markModified();
        }
    }

    // The preset file may still be changing just after a preset change (a save, a host restoring
    // its project): compare the label with it again on the next few ticks.
    if (presetRefreshPending_ && presetRefreshCount_ < presetLabelRechecks)
    {
        recheckPresetLabel();
        ++presetRefreshCount_;
    }
}

void PondrelTX5148AudioProcessorEditor::refreshControlsFromParameters()
{
    bypassButton_->setToggleState (isEqualiserOn (*processor_.onBypassParameter), juce::dontSendNotification);

    const int numStates = typeKnob_->getNumStates();
    typeKnob_->setValue (numStates >= 2 ? (double) processor_.equalizerTypeParameter->getIndex() / (numStates - 1) : 0.0,
                         juce::dontSendNotification);

    slider1Fader_->setValue (processor_.freqLevel1Parameter->get(), juce::dontSendNotification);
    slider2Fader_->setValue (processor_.freqLevel2Parameter->get(), juce::dontSendNotification);
    slider3Fader_->setValue (processor_.freqLevel3Parameter->get(), juce::dontSendNotification);
    slider4Fader_->setValue (processor_.freqLevel4Parameter->get(), juce::dontSendNotification);
    slider5Fader_->setValue (processor_.freqLevel5Parameter->get(), juce::dontSendNotification);
    slider6Fader_->setValue (processor_.freqLevel6Parameter->get(), juce::dontSendNotification);
    slider7Fader_->setValue (processor_.freqLevel7Parameter->get(), juce::dontSendNotification);
    levelKnob_->setValue (processor_.levelParameter->get(), juce::dontSendNotification);
}

void PondrelTX5148AudioProcessorEditor::recheckPresetLabel()
{
    presetMenu_->setCurrentPath (processor_.getCurrentPresetPath());
    presetMenu_->checkPresetModified (&processor_);
}

void PondrelTX5148AudioProcessorEditor::globalFocusChanged (juce::Component* focusedComponent)
{
    // When the window gets the X focus back, JUCE gives the keyboard focus to the component
    // that had it when the window lost it, even when an open panel now covers that component:
    // the panel takes it instead (the save browser and the new-folder dialog to their name box).
    auto* front = juce::Component::getCurrentlyModalComponent (0);

    if (focusedComponent != nullptr && front != nullptr && isParentOf (front) && isParentOf (focusedComponent)
        && focusedComponent->isCurrentlyBlockedByAnotherModalComponent())
        front->grabKeyboardFocus();
}

//==============================================================================
void PondrelTX5148AudioProcessorEditor::installDefaultPresets()
{
    MovaraDefaultPresetInstaller::install (MovaraFolders::factoryPresetRoot(), MovaraFolders::userPresetRoot(),
                                           v100Copied_, v110Copied_);
}

void PondrelTX5148AudioProcessorEditor::createUserPresetFolder()
{
    const auto root = MovaraFolders::userPresetRoot();

    if (! root.isDirectory())
        root.createDirectory();
}

//==============================================================================
void PondrelTX5148AudioProcessorEditor::onFileButtonClicked()
{
    const juce::Component::SafePointer<PondrelTX5148AudioProcessorEditor> safeThis (this);

    const int picked = MovaraEditorOptionMenu::create().showMenu (juce::PopupMenu::Options()
                                                                      .withTargetComponent (fileButton_.get())
                                                                      .withStandardItemHeight (20));

    // The menu runs a modal loop, during which the host may have closed the editor.
    if (safeThis != nullptr)
        optionMenuItemSelected (picked);
}

void PondrelTX5148AudioProcessorEditor::optionMenuItemSelected (int id)
{
    using namespace MovaraEditorOptionMenu;

    switch (id)
    {
        case optionSavePreset:
            saveOverCurrentPresetOrBrowse();
            break;

        case optionSavePresetAs:
            createUserPresetFolder();
            savePresetBrowser_->show();
            break;

        case optionGoToPresetFolder:
        {
            const auto root = MovaraFolders::userPresetRoot();

            if (root.isDirectory())
                MovaraDesktopLauncher::openFile (root, alertWhenNothingOpensIt (*alert_, "Couldn't open the preset folder!\nNo program was found to open it.\n\nThe folder is on:\n\"" + root.getFullPathName() + "\""));
            break;
        }

        case optionUserManual:
            showUserManual();
            break;

        case optionWebsite:
            MovaraDesktopLauncher::openUrl (juce::URL (MovaraWebAddresses::shopPage),
                                            alertWhenNothingOpensIt (*alert_, "Couldn't open the Movara website!\nNo web browser was found to open it.\n\nThe address is:\n" + juce::String (MovaraWebAddresses::shopPage)));
            break;

        default:
            break;
    }
}

void PondrelTX5148AudioProcessorEditor::saveOverCurrentPresetOrBrowse()
{
    const auto root = MovaraFolders::userPresetRoot();
    const auto target = presetMenu_->fileForPath (processor_.getCurrentPresetPath());

    // Only a preset file inside the user's own folder is offered for overwriting: the path
    // comes from the host's project and may point anywhere.
    if (PresetFileAccess::isExistingPresetFile (root, target))
    {
        overwritePresetComponent_->targetPath_ = target.getFullPathName();
        overwritePresetComponent_->setMessage ("Are you sure you want to overwrite this preset?\n\n\""
                                               + pathBelowRoot (root, target) + "\"");
        overwritePresetComponent_->show (2, MovaraAlertComponent::alertWarning);
        return;
    }

    createUserPresetFolder();
    savePresetBrowser_->show();
}

void PondrelTX5148AudioProcessorEditor::showSaveFailedAlert()
{
    alert_->setMessage ("Couldn't save the preset!");
    alert_->show (1, MovaraAlertComponent::alertError);
}

void PondrelTX5148AudioProcessorEditor::showUserManual()
{
    const auto manual = MovaraFolders::userManualFile();

    if (manual.existsAsFile())
    {
        MovaraDesktopLauncher::openFile (manual, alertWhenNothingOpensIt (*alert_, "Couldn't open the user manual!\nNo program was found to open it.\n\nThe manual is on:\n\"" + manual.getFullPathName() + "\""));
        return;
    }

    alert_->setMessage ("User manual on: \"" + manual.getFullPathName() + "\" is not available.");
    alert_->show (1, MovaraAlertComponent::alertError);
}

//==============================================================================
void PondrelTX5148AudioProcessorEditor::onPresetDecClicked()
{
    presetMenu_->selectPreviousItem();
    loadCurrentPreset();
}

void PondrelTX5148AudioProcessorEditor::onPresetIncClicked()
{
    presetMenu_->selectNextItem();
    loadCurrentPreset();
}

void PondrelTX5148AudioProcessorEditor::onPresetMenuChanged()
{
    loadCurrentPreset();
}

void PondrelTX5148AudioProcessorEditor::loadCurrentPreset()
{
    processor_.setCurrentPresetPath (presetMenu_->getCurrentPath());
    const int status = presetMenu_->loadPreset (&processor_, processor_.getCurrentPresetPath());

    constexpr int loadedFromNewerVersion = 4;

    if (status == loadedFromNewerVersion)
    {
        alert_->setMessage ("\"" + processor_.getCurrentPresetPath()
                            + "\"\nwas made using a newer version of "
                            + "Pondrel TX5148"
                            + ".\nTo use this preset correctly, please install the newest version from: "
                            + MovaraWebAddresses::downloadPage);
        alert_->show (1, MovaraAlertComponent::alertWarning);
    }

    processor_.valuesChanged = true;
    processor_.presetChanged = true;
    processor_.updateHostDisplay();
}

//==============================================================================
void PondrelTX5148AudioProcessorEditor::onAbClicked()
{
    const int channel = abButton_->getToggleState() ? 1 : 0;
    const auto copyFace = channel == 1 ? PONDREL_PICTURE (abCopyBToAImage) : PONDREL_PICTURE (abCopyAToBImage);

    // The setting becomes active and its values are applied in one bulk change, so a program
    // change on another thread cannot come between them.
    processor_.selectSetting (channel);
    presetMenu_->setCurrentPath (processor_.getPresetPath (channel));
    abCopyButton_->setImage (copyFace);

    processor_.valuesChanged = true;
    processor_.presetChanged = true;
    processor_.updateHostDisplay();
}

void PondrelTX5148AudioProcessorEditor::onAbCopyClicked()
{
    if (abButton_->getToggleState())
        processor_.copyChannelValues (1, 0);
    else
        processor_.copyChannelValues (0, 1);
}

void PondrelTX5148AudioProcessorEditor::onBypassClicked()
{
    const bool on = bypassButton_->getToggleState();
    juce::AudioProcessorParameter& parameter = *processor_.onBypassParameter;

    if (isEqualiserOn (parameter) != on)
    {
        const float value = on ? 1.0f : 0.0f;
        parameter.setValue (value);
        parameter.sendValueChangedMessageToListeners (value);
    }
}

void PondrelTX5148AudioProcessorEditor::onTypeKnobValueChange()
{
    selectEqualizerType (juce::roundToInt ((typeKnob_->getNumStates() - 1) * typeKnob_->getValue()));
}

void PondrelTX5148AudioProcessorEditor::onType1ShortcutClicked() { selectEqualizerType (0); }
void PondrelTX5148AudioProcessorEditor::onType2ShortcutClicked() { selectEqualizerType (1); }
void PondrelTX5148AudioProcessorEditor::onType3ShortcutClicked() { selectEqualizerType (2); }

void PondrelTX5148AudioProcessorEditor::selectEqualizerType (int index)
{
    // The choice's own assignment tells the host only when the index really changes; the
    // switch follows on the next tick.
    *processor_.equalizerTypeParameter = index;
}

void PondrelTX5148AudioProcessorEditor::assignFaderValue (const juce::Slider& fader, juce::AudioParameterFloat& parameter)
{
    // The parameter's own assignment tells the host only when the value really changes.
    parameter = (float) fader.getValue();
}

void PondrelTX5148AudioProcessorEditor::onSlider1FaderValueChange() { assignFaderValue (*slider1Fader_, *processor_.freqLevel1Parameter); }
void PondrelTX5148AudioProcessorEditor::onSlider2FaderValueChange() { assignFaderValue (*slider2Fader_, *processor_.freqLevel2Parameter); }
void PondrelTX5148AudioProcessorEditor::onSlider3FaderValueChange() { assignFaderValue (*slider3Fader_, *processor_.freqLevel3Parameter); }
void PondrelTX5148AudioProcessorEditor::onSlider4FaderValueChange() { assignFaderValue (*slider4Fader_, *processor_.freqLevel4Parameter); }
void PondrelTX5148AudioProcessorEditor::onSlider5FaderValueChange() { assignFaderValue (*slider5Fader_, *processor_.freqLevel5Parameter); }
void PondrelTX5148AudioProcessorEditor::onSlider6FaderValueChange() { assignFaderValue (*slider6Fader_, *processor_.freqLevel6Parameter); }
void PondrelTX5148AudioProcessorEditor::onSlider7FaderValueChange() { assignFaderValue (*slider7Fader_, *processor_.freqLevel7Parameter); }
void PondrelTX5148AudioProcessorEditor::onLevelKnobValueChange() { assignFaderValue (*levelKnob_, *processor_.levelParameter); }

void PondrelTX5148AudioProcessorEditor::onAboutShowClicked()
{
    aboutContainer_->setVersionText (juce::String (JucePlugin_VersionString) + " (64bit)");
    aboutContainer_->show();
}
