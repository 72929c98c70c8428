#pragma once

// Comparing pictures of the editor pixel by pixel. Needs nothing but juce_graphics, so both the
// unit tests and the host tests can include it.

#include <juce_graphics/juce_graphics.h>

namespace ImageComparison
{
inline bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}
} // namespace ImageComparison
