#pragma once

#include <juce_graphics/juce_graphics.h>

// The typefaces every caption is set in. They are compiled into the generator so that the
// pictures come out the same on every machine, whatever fonts it has installed.
class ArtFonts
{
public:
    ArtFonts();

    juce::Font regular (float height) const;
    juce::Font bold (float height) const;
    juce::Font condensedBold (float height) const;

private:
    juce::Typeface::Ptr regularFace, boldFace, condensedBoldFace;
};
