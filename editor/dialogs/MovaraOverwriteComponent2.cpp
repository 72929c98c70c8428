/*
 * Overwrite prompt for the save browser: OK runs the base overwrite, then hides the browser
 * beneath it.
 */
#include "editor/dialogs/MovaraOverwriteComponent2.h"

#include "editor/dialogs/MovaraFileBrowser.h"

MovaraOverwriteComponent2::MovaraOverwriteComponent2 (const juce::String& name,
                                                      PondrelTX5148AudioProcessor* processor,
                                                      MovaraPresetMenu* presetMenu)
    : MovaraOverwriteComponent (name, processor, presetMenu)
{
}

void MovaraOverwriteComponent2::okButtonClicked()
{
    // Runs first, so the file is written and the prompt closed before the browser hides.
    MovaraOverwriteComponent::okButtonClicked();

    // The browser that asked is done once its file is written.
    if (auto* browser = dynamic_cast<MovaraFileBrowser*> (getParentComponent()))
        browser->hide();
}
