#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The dialogs' pictures, decoded anew from the embedded PNG data on every call, and the
// tables that map the dialogs' kind numbers to pictures.
namespace MovaraDialogPictures
{
juce::Image dialogBackground();
juce::Image browserBackground();
juce::Image aboutBackground();
juce::Image okButton();
juce::Image cancelButton();

// Alert icons: 1 warning, 2 the OK face, 3 success, 4 error; anything else the warning.
juce::Image alertIcon (int kind);
// Button faces: 1-2 OK, 3-4 CANCEL, 5 Save, 7 Import, 8 New Folder, 9 Download,
// 10 Overwrite; anything else the OK face.
juce::Image buttonFace (int kind);
// Browser captions: 1 save as, 2 load, 3 import; anything else a null image.
juce::Image browserTitle (int kind);
}
