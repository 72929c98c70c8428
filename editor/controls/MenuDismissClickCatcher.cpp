#include "editor/controls/MenuDismissClickCatcher.h"

namespace
{
// The editor's own dialogs are modal too, but they are its children and take their clicks
// themselves; a popup menu is a window of its own.
bool isMenuOpenOver (const juce::Component* editor)
{
    const auto* front = juce::Component::getCurrentlyModalComponent (0);
    return front != nullptr && editor != nullptr && front != editor && ! editor->isParentOf (front);
}
}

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
    if (isMenuOpenOver (getParentComponent()))
    {
        holdsPointer_ = true;
        return true;
    }

    // JUCE may close the menu just before it handles the press: it closes a menu once no window
    // of the process has the focus, and a click-to-focus window manager moves the focus away on
    // that very press. A press that comes while this layer still holds the pointer is the one
    // that closed the menu.
    if (holdsPointer_ && juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
        return true;

    holdsPointer_ = false;
    return false;
}

void MenuDismissClickCatcher::mouseUp (const juce::MouseEvent&)
{
    holdsPointer_ = false;
}

void MenuDismissClickCatcher::mouseExit (const juce::MouseEvent&)
{
    holdsPointer_ = false;
}
