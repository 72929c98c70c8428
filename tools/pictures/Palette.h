#pragma once

#include <juce_graphics/juce_graphics.h>

// One colour scheme for the panel and every dialog, so the pictures read as one product.
namespace palette
{
// Enclosure: a deep blue-grey enamel.
inline const juce::Colour enamelTop { 0xff3a4452 };
inline const juce::Colour enamelBottom { 0xff252c36 };
inline const juce::Colour enamelEdge { 0xff12161c };

// Black anodised top bar and the glass of the display strip.
inline const juce::Colour barTop { 0xff1d2026 };
inline const juce::Colour barBottom { 0xff121418 };
inline const juce::Colour glass { 0xff0a0c0f };
inline const juce::Colour glassRim { 0xff4b5563 };

// The preset name sits in a pale backlit well, since its text is black.
inline const juce::Colour lcdTop { 0xffdfe4d2 };
inline const juce::Colour lcdBottom { 0xffc8cfb8 };

// Printing on the enamel.
inline const juce::Colour ink { 0xffe9e6dc };
inline const juce::Colour inkDim { 0xffa9aeb6 };
inline const juce::Colour accent { 0xffe8893a };

// One colour per voicing: its row of band frequencies and its dot by the type switch.
inline const juce::Colour guitarTint { 0xfff2ad4e };
inline const juce::Colour bassTint { 0xff5fc9ea };
inline const juce::Colour wideTint { 0xff9ad96e };

// Metal parts.
inline const juce::Colour chromeLight { 0xfff4f6f8 };
inline const juce::Colour chromeMid { 0xffa4abb4 };
inline const juce::Colour chromeDark { 0xff4a5058 };

inline const juce::Colour ledLit { 0xffff3b2a };
inline const juce::Colour ledDark { 0xff4a1512 };

// Dialogs.
inline const juce::Colour dialogTop { 0xff23272e };
inline const juce::Colour dialogBottom { 0xff181b20 };
inline const juce::Colour dialogRule { 0xff48505c };
inline const juce::Colour buttonTop { 0xff3a404a };
inline const juce::Colour buttonBottom { 0xff272b32 };
inline const juce::Colour buttonRim { 0xff5d6673 };
}
