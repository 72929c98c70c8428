#include "engine/PatchXmlNumberText.h"

#include <cmath>
#include <cstdint>

namespace PatchXml
{
namespace
{
constexpr int decimals = 5;
constexpr double scale = 100000.0;

// Beyond this the scaled magnitude no longer fits the integer the digits are taken from.
constexpr double largestScaled = 9.0e18;
}

juce::String numberText (float v)
{
    // Widening to double is exact, and so is the product: a float has at most 24 significant
    // bits and 100000 (3125 x 2^5) adds 12, well inside a double's 53. So the tie test below
    // sees the stored value's own decimal expansion, not a rounded image of it.
    const auto magnitude = std::abs ((double) v);
    const auto scaled = magnitude * scale;

    // Values this large (or not finite) are never stored; a float that large is a whole number,
    // so no rounding is involved and JUCE's own text is exact.
    if (! (scaled < largestScaled))
        return juce::String ((double) v, decimals);

    auto units = (std::uint64_t) scaled;
    if (scaled - (double) units >= 0.5)
        ++units;

    // Digits from the end: five decimals, the point, then at least one whole digit.
    char buffer[32];
    auto* end = buffer + sizeof (buffer);
    auto* p = end;
    *--p = 0;

    for (int position = 0; position < decimals || units > 0 || position == decimals; ++position)
    {
        if (position == decimals)
            *--p = '.';

        *--p = (char) ('0' + (int) (units % 10));
        units /= 10;
    }

    // The sign as the format always wrote it: only for values below zero, so -0 is unsigned.
    if (v < 0.0f)
        *--p = '-';

    return juce::String (p, (size_t) (end - p - 1));
}
}
