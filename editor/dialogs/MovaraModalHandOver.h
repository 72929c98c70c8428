#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// How an overlay dialog takes the modal state from the overlay beneath it (its parent) and
// gives it back. Showing takes it only from a parent that is the front modal component;
// closing gives it to the parent whenever the parent is not the front modal component now,
// so a parent that was not modal before ends up modal after its overlay closes.
namespace MovaraModalHandOver
{
// First step of showing: a parent at the front of the modal stack leaves its modal state.
void releaseParent (juce::Component& overlay, bool parentIsModal);

// Second step of showing: the overlay becomes modal with the keyboard focus (and visible).
// An overlay that is modal already stays as it is.
void enterModal (juce::Component& overlay);

// Both steps of showing, in order.
void show (juce::Component& overlay, bool parentIsModal);

// Closing: the overlay leaves its modal state, the parent takes it back when it is not the
// front modal component, and the overlay is hidden.
void close (juce::Component& overlay, bool parentIsModal);
}
