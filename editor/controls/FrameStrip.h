#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Every image control draws from a frame strip: one picture holding numFrames frames of equal
// size stacked vertically, frame 0 at the top. Rows that a height not divisible by numFrames
// leaves over at the bottom belong to no frame and never show.
namespace FrameStrip
{
// Stores a new strip and, when it is valid, the size of its frames; a null picture is
// stored too and leaves the last frame size, so the control blanks but keeps its layout.
void store (juce::Image strip, int numFrames, juce::Image& image, int& frameWidth, int& frameHeight);

// Draws frame `frame` with the picture's own alpha, scaled into `destination`.
void drawFrame (juce::Graphics&, const juce::Image& strip, int frame, int frameWidth, int frameHeight,
                juce::Rectangle<int> destination);
}
