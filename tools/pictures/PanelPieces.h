#pragma once

#include "ArtFonts.h"

// The pictures of the controls on the panel. Each frame starts as a copy of the panel at the
// control's place, and only the moving part is drawn on it, inside a two-pixel margin: the edge of
// every frame is the panel itself, so a frame never shows a seam against the background.
namespace pieces
{
juce::Image fileButton (const juce::Image& panel, const ArtFonts& fonts);
juce::Image presetDecButton (const juce::Image& panel);
juce::Image presetIncButton (const juce::Image& panel);
juce::Image abSwitch (const juce::Image& panel);
juce::Image abCopyAToB (const juce::Image& panel, const ArtFonts& fonts);
juce::Image abCopyBToA (const juce::Image& panel, const ArtFonts& fonts);
juce::Image footswitch (const juce::Image& panel);
juce::Image typeSwitch (const juce::Image& panel);

// index 0 to 6: the band faders; 7: the level fader.
juce::Image faderStrip (const juce::Image& panel, int index);
}
