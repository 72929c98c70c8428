#pragma once

#include "ArtFonts.h"
#include "PictureSet.h"

// One overview image for reviewing the artwork: the panel with its pieces in several states,
// the dialogs over it, the small pieces enlarged and the frame strips sampled.
juce::Image drawContactSheet (const PictureSet& pictures, const juce::Image& panel, const ArtFonts& fonts);

// At twice the size, for judging details: the panel at rest and in a second state, or the dialogs.
juce::Image drawCloseUp (const PictureSet& pictures, const juce::Image& panel, const ArtFonts& fonts, bool dialogs);
