/*
 * Keeps a frame strip together with the size of its frames, and paints one frame by cutting that
 * frame's rows out of the picture.
 */
#include "editor/controls/FrameStrip.h"

namespace FrameStrip
{
void store (juce::Image strip, int numFrames, juce::Image& image, int& frameWidth, int& frameHeight)
{
    image = std::move (strip);

    // Worked out once here, so that painting never divides.
    if (image.isValid())
    {
        frameWidth = image.getWidth();
        // numFrames must be above zero. Integer division gives a 302-row strip of 3 frames 100
        // rows each.
        frameHeight = image.getHeight() / numFrames;
    }
}

void drawFrame (juce::Graphics& g, const juce::Image& strip, int frame, int frameWidth, int frameHeight,
                juce::Rectangle<int> destination)
{
    g.drawImage (strip, destination.getX(), destination.getY(), destination.getWidth(), destination.getHeight(),
                 0, frame * frameHeight, frameWidth, frameHeight);
}
}
