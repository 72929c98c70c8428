#include "editor/dialogs/MovaraNameBoxKeys.h"

namespace MovaraNameBoxKeys
{
bool forwardToNameBox (juce::Component& panel, juce::TextEditor* box, const juce::KeyPress& key)
{
    if (box == nullptr || ! box->isShowing() || ! panel.isCurrentlyModal (true))
        return false;

    // A key that a control of the panel had and did not use (the chooser's list, its folder
    // box) is none of the box's business.
    auto* focused = juce::Component::getCurrentlyFocusedComponent();

    if (focused != nullptr && (focused == &panel || panel.isParentOf (focused)))
        return false;

    box->grabKeyboardFocus();
    return box->keyPressed (key);
}
}
