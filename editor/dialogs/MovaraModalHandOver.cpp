#include "editor/dialogs/MovaraModalHandOver.h"

namespace MovaraModalHandOver
{
namespace
{
// Looked up afresh each time: JUCE drops closed entries from its modal stack only later,
// but this already skips components that have left their modal state.
juce::Component* frontModalComponent()
{
    return juce::Component::getCurrentlyModalComponent (0);
}

void makeModal (juce::Component& component)
{
    // JUCE refuses (and asserts) when a component is made modal twice; a modal component
    // simply stays modal.
    if (! component.isCurrentlyModal (false))
        component.enterModalState (true, nullptr, false);
}
}

void releaseParent (juce::Component& overlay, bool parentIsModal)
{
    auto* parent = overlay.getParentComponent();

    if (parentIsModal && parent != nullptr && parent == frontModalComponent())
        parent->exitModalState (1);
}

void enterModal (juce::Component& overlay)
{
    makeModal (overlay);
}

void show (juce::Component& overlay, bool parentIsModal)
{
    releaseParent (overlay, parentIsModal);
    enterModal (overlay);
}

void close (juce::Component& overlay, bool parentIsModal)
{
    overlay.exitModalState (1);

    auto* parent = overlay.getParentComponent();

    if (parentIsModal && parent != nullptr && parent != frontModalComponent())
        makeModal (*parent);

    overlay.setVisible (false);
}
}
