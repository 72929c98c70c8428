#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Keys for a panel with a name box (the save browser, the new-folder dialog). When the window
// manager moves the X focus away from the plug-in's window and back (a click-to-focus window
// manager does so on every click into a host's window), JUCE gives the focus back to the
// component that had it when the window last lost it, even one behind the open panel, or to
// none; it then hands the keys to the front modal component, the panel. Such keys go to the
// name box, which takes the focus for the keys that follow.
namespace MovaraNameBoxKeys
{
// For the panel's keyPressed: true when the key went to the box.
bool forwardToNameBox (juce::Component& panel, juce::TextEditor* box, const juce::KeyPress& key);
}
