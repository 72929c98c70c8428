#include "editor/controls/MenuDismissClickCatcher.h"

MenuDismissClickCatcher::MenuDismissClickCatcher()
    : juce::Component ("menuDismissClickCatcher")
{
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
    setAccessible (false);
    // Above the dialogs too: their menus (the chooser's folder box) close the same way.
    setAlwaysOnTop (true);
}

bool MenuDismissClickCatcher::hitTest (int, int)
{
    // The editor's own dialogs are modal too, but they are its children and take their clicks
    // themselves; a popup menu is a window of its own.
    const auto* front = juce::Component::getCurrentlyModalComponent (0);
    const auto* editor = getParentComponent();

    return front != nullptr && editor != nullptr && front != editor && ! editor->isParentOf (front);
}
