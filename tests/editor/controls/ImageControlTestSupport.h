#pragma once

// Frame strips whose frames each have their own colour, so that a painted pixel tells which
// frame an image control drew, and the means to paint and press such controls.

#include <juce_gui_basics/juce_gui_basics.h>

namespace ImageControlTestSupport
{
// The most frames any strip has (the fader's); frameColour is distinct up to here.
constexpr int largestStrip = 101;

// The buttons' four frames are pure colours, whose channels (0 or 255) come through drawing at
// reduced opacity unchanged, so a dimmed pixel still names its frame.
inline juce::Colour frameColour (int frame)
{
    static const juce::Colour pure[] = { juce::Colour (0xffff0000), juce::Colour (0xff00ff00),
                                         juce::Colour (0xff0000ff), juce::Colour (0xffffff00) };
    if (frame < 4)
        return pure[frame];

    return juce::Colour ((juce::uint8) (10 + frame * 2), (juce::uint8) (240 - frame * 2), (juce::uint8) (frame * 37 % 256));
}

// The colour of rows below the last frame, which must never show.
inline const juce::Colour leftoverColour (0xffff00ff);

inline juce::Image makeStrip (int width, int frameHeight, int numFrames, int leftoverRows = 0)
{
    juce::Image strip (juce::Image::ARGB, width, frameHeight * numFrames + leftoverRows, true);

    for (int k = 0; k < numFrames; ++k)
        strip.clear ({ 0, k * frameHeight, width, frameHeight }, frameColour (k));

    if (leftoverRows > 0)
        strip.clear ({ 0, frameHeight * numFrames, width, leftoverRows }, leftoverColour);

    return strip;
}

inline juce::Image paintComponent (juce::Component& c)
{
    juce::Image out (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    juce::Graphics g (out);
    c.paintEntireComponent (g, false);
    return out;
}

// Which frame covers the pixel, or -1 when it shows none of them.
inline int frameAt (const juce::Image& painted, int x, int y)
{
    const auto pixel = painted.getPixelAt (x, y);

    for (int k = 0; k < largestStrip; ++k)
        if (pixel == frameColour (k))
            return k;

    return -1;
}

inline bool isBlank (const juce::Image& painted)
{
    for (int y = 0; y < painted.getHeight(); ++y)
        for (int x = 0; x < painted.getWidth(); ++x)
            if (painted.getPixelAt (x, y).getAlpha() != 0)
                return false;

    return true;
}

// A left-button press or release at a point of the component, handed to it directly.
inline juce::MouseEvent leftButtonEvent (juce::Component& c, juce::Point<float> position)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position,
             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY, &c, &c, now, position, now, 1, false };
}

inline void pressAt (juce::Component& c, juce::Point<float> position)
{
    c.mouseDown (leftButtonEvent (c, position));
    c.mouseUp (leftButtonEvent (c, position));
}
} // namespace ImageControlTestSupport
