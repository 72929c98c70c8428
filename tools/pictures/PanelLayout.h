#pragma once

#include <array>
#include <cmath>
#include <juce_graphics/juce_graphics.h>

// Where the editor places its controls; the panel and its pieces must agree with these bounds.
namespace layout
{
inline constexpr int width = 325;
inline constexpr int height = 454;

inline const juce::Rectangle<int> fileButton { 4, 3, 60, 29 };
inline const juce::Rectangle<int> presetName { 67, 3, 192, 26 };
inline const juce::Rectangle<int> presetDecButton { 262, 3, 29, 29 };
// The next-preset picture is one pixel wider than its button, which squeezes it.
inline const juce::Rectangle<int> presetIncButton { 291, 3, 30, 29 };
inline const juce::Rectangle<int> abSwitch { 105, 37, 37, 19 };
inline const juce::Rectangle<int> abCopyButton { 165, 33, 70, 24 };
inline const juce::Rectangle<int> footswitch { 238, 357, 55, 96 };
inline const juce::Rectangle<int> typeSwitch { 37, 314, 43, 71 };
inline const juce::Rectangle<int> aboutHotSpot { 13, 379, 112, 65 };

// Hot spots over the three type captions, top to bottom: Guitar, Bass, Wide.
inline const std::array<juce::Rectangle<int>, 3> typeCaptions { juce::Rectangle<int> { 92, 314, 42, 12 },
                                                                juce::Rectangle<int> { 92, 332, 30, 12 },
                                                                juce::Rectangle<int> { 92, 353, 30, 12 } };

inline constexpr int faderY = 114;
inline constexpr int faderWidth = 25;
inline constexpr int faderHeight = 165;
inline constexpr int faderFrames = 101;
inline constexpr std::array<int, 8> faderX { 38, 69, 99, 130, 160, 191, 221, 261 }; // seven bands, then level

inline juce::Rectangle<int> fader (int index) { return { faderX[(size_t) index], faderY, faderWidth, faderHeight }; }

// The fader's mouse travel runs from y 12 (value 1) to y 141 (value 0) inside the fader, so the
// thumb's centre line sits where a click would set the frame's value. Returned as a pixel row.
inline int thumbRow (double frame) { return (int) std::lround (141.0 - 1.29 * frame); }

// Panel row of the scale mark for a level in dB (-15 to +15).
inline int scaleRow (int decibels) { return faderY + thumbRow ((decibels + 15) * 100.0 / 30.0); }
}
