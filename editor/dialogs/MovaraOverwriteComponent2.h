#pragma once

#include "editor/dialogs/MovaraOverwriteComponent.h"

// The save browser's overwrite prompt: after overwriting, the browser beneath it closes too.
class MovaraOverwriteComponent2 : public MovaraOverwriteComponent
{
public:
    MovaraOverwriteComponent2 (const juce::String& componentName,
                               PondrelTX5148AudioProcessor* processor,
                               MovaraPresetMenu* presetMenu);

    void okButtonClicked() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MovaraOverwriteComponent2)
};
