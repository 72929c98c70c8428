#pragma once

#include <juce_graphics/juce_graphics.h>

// Small drawing helpers shared by the panel, its pieces and the dialogs. Everything is
// deterministic: the grain comes from a hash of the pixel position, not from a clock.
namespace kit
{
// A new, cleared ARGB image in main memory, so the software renderer draws it the same everywhere.
juce::Image newCanvas (int width, int height);

// A copy of part of an image, with its own pixels.
juce::Image crop (const juce::Image& source, juce::Rectangle<int> area);

// A vertical gradient over the area with a fine painted-metal grain on top.
void fillGrainy (juce::Image& image, juce::Rectangle<int> area, juce::Colour top, juce::Colour bottom,
                 float grain, juce::uint32 seed);

// Horizontal brushing streaks, for anodised and brushed parts.
void addBrushing (juce::Image& image, juce::Rectangle<int> area, float strength, juce::uint32 seed);

// A recess pressed into the surface: dark inside, shadow along the top, a lit lip at the bottom.
void drawRecess (juce::Graphics& g, juce::Rectangle<float> area, float corner, juce::Colour inside);

// A raised, rounded cap. When pressed it sits lower and darker.
void drawRaisedFace (juce::Graphics& g, juce::Rectangle<float> area, float corner, bool pressed,
                     juce::Colour top, juce::Colour bottom, juce::Colour rim);

void drawScrew (juce::Graphics& g, juce::Point<float> centre, float radius, float slotAngle);

// A chrome disc lit from the upper left.
void drawChromeDisc (juce::Graphics& g, juce::Point<float> centre, float radius);

void drawHexNut (juce::Graphics& g, juce::Point<float> centre, float radius);

// Soft light around a point, fading to nothing at the radius.
void drawGlow (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour);

// Text centred (or justified) in the area, shrunk horizontally if it would not fit.
void drawCaption (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                  const juce::Font& font, juce::Colour colour,
                  juce::Justification justification = juce::Justification::centred);

// The same, with a one-pixel dark shadow below, as printing reads on enamel.
void drawPrintedCaption (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                         const juce::Font& font, juce::Colour colour,
                         juce::Justification justification = juce::Justification::centred);

// The widest font of the given one that fits the text into the width.
juce::Font fitted (const juce::Font& font, const juce::String& text, float maxWidth);
}
