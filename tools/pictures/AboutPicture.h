#pragma once

#include "ArtFonts.h"

// The about box: a dark card with the maker, the product, a version caption (the box prints the
// version itself just right of it), the developers and the legal notices.
juce::Image drawAboutPicture (const ArtFonts& fonts);
