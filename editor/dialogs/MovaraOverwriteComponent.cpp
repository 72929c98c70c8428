/*
 * An alert whose OK has the preset menu write the current setting to targetPath_, then passes the
 * menu's resulting path to the processor and asks the host to refresh its display. Both OK and
 * CANCEL close the alert.
 */
#include "editor/dialogs/MovaraOverwriteComponent.h"

#include "editor/presets/MovaraPresetMenu.h"
#include "engine/PondrelTX5148AudioProcessor.h"

MovaraOverwriteComponent::MovaraOverwriteComponent (const juce::String& name,
                                                    PondrelTX5148AudioProcessor* processor,
                                                    MovaraPresetMenu* presetMenu)
    : MovaraAlertComponent (name),
      processor_ (processor),
      presetMenu_ (presetMenu)
{
    // Starts with no text; the caller sets the message before showing.
    setMessage (juce::String());
}

MovaraOverwriteComponent::~MovaraOverwriteComponent()
{
    processor_ = nullptr;
    presetMenu_ = nullptr;
}

void MovaraOverwriteComponent::okButtonClicked()
{
    // Both pointers are borrowed; if either is null, OK only closes.
    if (presetMenu_ != nullptr && processor_ != nullptr)
    {
        // The preset menu reports a failed write itself (the name keeps its "*").
        presetMenu_->savePreset (processor_, targetPath_);
        // The path is read back from the menu rather than taken from targetPath_.
        processor_->setCurrentPresetPath (presetMenu_->getCurrentPath());
        processor_->updateHostDisplay();
    }

    // Closes whether or not the save ran.
    close();
}

void MovaraOverwriteComponent::cancelButtonClicked()
{
    close();
}
