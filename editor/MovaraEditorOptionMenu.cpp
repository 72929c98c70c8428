/*
 * Builds the file button's popup menu with OptionMenuItem ids, separators splitting saving, the
 * preset folder, the manual and the website into four groups.
 */
#include "editor/MovaraEditorOptionMenu.h"

namespace MovaraEditorOptionMenu
{
juce::PopupMenu create()
{
    juce::PopupMenu menu;
    menu.addItem (optionSavePreset, "Save Preset");
    menu.addItem (optionSavePresetAs, "Save Preset As...");
    menu.addSeparator();
    menu.addItem (optionGoToPresetFolder, "Go to Preset Folder...");
    menu.addSeparator();
    menu.addItem (optionUserManual, "User Manual");
    menu.addSeparator();
    menu.addItem (optionWebsite, "Movara Website");
    return menu;
}
}
