/*
 * Loads three embedded typefaces once, at construction, and hands out fonts of any requested
 * height built on them.
 */
#include "ArtFonts.h"
#include "PondrelArtFonts.h"

namespace
{
// Builds a typeface from bytes compiled into the program; the assertion checks it only in debug
// builds.
juce::Typeface::Ptr load (const char* data, int size)
{
    auto face = juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
    jassert (face != nullptr);
    return face;
}
}

ArtFonts::ArtFonts()
    : regularFace (load (PondrelArtFonts::DejaVuSans_ttf, PondrelArtFonts::DejaVuSans_ttfSize)),
      boldFace (load (PondrelArtFonts::DejaVuSansBold_ttf, PondrelArtFonts::DejaVuSansBold_ttfSize)),
      condensedBoldFace (load (PondrelArtFonts::DejaVuSansCondensedBold_ttf, PondrelArtFonts::DejaVuSansCondensedBold_ttfSize))
{
}

// Each call returns a new Font over the shared face, so a caller can add kerning or scaling
// without affecting others.
juce::Font ArtFonts::regular (float height) const { return juce::Font (regularFace).withHeight (height); }
juce::Font ArtFonts::bold (float height) const { return juce::Font (boldFace).withHeight (height); }
juce::Font ArtFonts::condensedBold (float height) const { return juce::Font (condensedBoldFace).withHeight (height); }
