#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The menu behind the editor's file button. The ids are what the editor's
// optionMenuItemSelected acts on; 0 means the menu was closed without a pick.
namespace MovaraEditorOptionMenu
{
enum OptionMenuItem
{
    optionSavePreset = 1,
    optionSavePresetAs = 2,
    optionGoToPresetFolder = 3,
    optionUserManual = 4,
    optionWebsite = 5
};

juce::PopupMenu create();
}
