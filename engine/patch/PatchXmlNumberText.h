#pragma once

#include <juce_core/juce_core.h>

namespace PatchXml
{
// White space as XML has it: space, tab, carriage return and line feed, and nothing else, so
// that a patch reads the same in every locale and on every platform (the C library's notion
// of white space follows the locale).
constexpr bool isXmlWhitespace (juce::juce_wchar c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

juce::String::CharPointerType skipXmlWhitespace (juce::String::CharPointerType p);

// The text without XML white space at either end.
juce::String trimXmlWhitespace (const juce::String& text);

// The text of a band or level value in a patch: five decimals, rounded half away from zero
// on the exact decimal expansion of the stored single-precision value, as the patch format
// has always been written (0.015625 is "0.01563"; JUCE's String (double, 5) would round that
// tie to even). A negative zero is "0.00000"; other negative values carry their sign, even
// when they round to zero. Independent of the locale.
juce::String numberText (float v);

// The number at the start of the text, correctly rounded to the nearest double, so that every
// platform reads a patch to the same bits. The text is read as patches always have been:
// leading XML white space, one optional sign, then "nan" or "inf" (any case, followed by anything)
// for NaN or an infinity, or digits with at most one decimal point and an optional exponent
// ("e" or "E", an optional sign, at least one digit); whatever follows is ignored. A text with
// no digits there reads as 0. A number beyond the double range is an infinity, one below it a
// zero, each with its sign. Time linear in the text's length, whatever its digits.
double numberFromText (const juce::String& text);
}
