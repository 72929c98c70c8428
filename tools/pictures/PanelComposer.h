#pragma once

#include "PictureSet.h"
#include <array>

// Which frame each panel control shows.
struct PanelState
{
    std::array<int, 8> faderFrames { 50, 50, 50, 50, 50, 50, 50, 50 };
    int typeFrame = 2;       // Guitar
    int footswitchFrame = 2; // lit, released
    int abFrame = 0;         // setting A
    int copyFrame = 0;
    int fileFrame = 0, decFrame = 0, incFrame = 0;
};

// The panel with every control drawn over it at its bounds. The editor squeezes the next-preset
// picture into a button one pixel narrower; `squeezeNextButton` shows it that way, while the
// stored background keeps the picture's own width so that it matches the picture exactly.
juce::Image composePanel (const juce::Image& panel, const PictureSet& pictures, const PanelState& state,
                          bool squeezeNextButton);
