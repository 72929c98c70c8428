#pragma once

#include "ArtFonts.h"

// The editor's panel without its moving parts: enclosure, printing, wells, slots and sockets.
// The control pieces start from crops of this panel, so they line up with it without a seam.
juce::Image drawEditorPanel (const ArtFonts& fonts);
