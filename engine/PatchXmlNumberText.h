#pragma once

#include <juce_core/juce_core.h>

namespace PatchXml
{
// The text of a band or level value in a patch: five decimals, rounded half away from zero
// on the exact decimal expansion of the stored single-precision value, as the patch format
// has always been written (0.015625 is "0.01563"; JUCE's String (double, 5) would round that
// tie to even). A negative zero is "0.00000"; other negative values carry their sign, even
// when they round to zero. Independent of the locale.
juce::String numberText (float v);
}
