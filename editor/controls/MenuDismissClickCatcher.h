#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A transparent layer over the whole editor that takes the click which closes a popup menu.
// JUCE closes an open menu when a press lands outside it, and then hands that same press on to
// the component under the pointer (juce::Component::internalMouseDown delivers a press once the
// modal state that blocked it has ended): a click meant to close the menu would move a fader or
// press a button. While a menu (a modal component outside the editor) is open, this layer
// answers the hit test, so the press and its drags and release end here and change nothing.
// At any other time it lets every event through.
class MenuDismissClickCatcher : public juce::Component
{
public:
    MenuDismissClickCatcher();

    bool hitTest (int x, int y) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

private:
    // True from the moment the pointer is over the editor while a menu is open until it leaves
    // the editor or the button goes up.
    bool holdsPointer_ = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MenuDismissClickCatcher)
};
