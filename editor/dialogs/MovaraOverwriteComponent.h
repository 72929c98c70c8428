#pragma once

#include "editor/dialogs/MovaraAlertComponent.h"

class PondrelTX5148AudioProcessor;
class MovaraPresetMenu;

// An alert whose OK writes the current setting over an existing preset file.
class MovaraOverwriteComponent : public MovaraAlertComponent
{
public:
    MovaraOverwriteComponent (const juce::String& componentName,
                              PondrelTX5148AudioProcessor* processor,
                              MovaraPresetMenu* presetMenu);
    ~MovaraOverwriteComponent() override;

    // Saves over targetPath_, hands the new path to the processor and the host, then closes.
    void okButtonClicked() override;
    void cancelButtonClicked() override;

    // Full path of the preset file to overwrite; the caller sets it before show().
    juce::String targetPath_;

protected:
    PondrelTX5148AudioProcessor* processor_ = nullptr;
    MovaraPresetMenu* presetMenu_ = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MovaraOverwriteComponent)
};
