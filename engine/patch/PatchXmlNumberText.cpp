#include "engine/patch/PatchXmlNumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

namespace PatchXml
{
namespace
{
constexpr int decimals = 5;
constexpr double scale = 100000.0;

// Beyond this the scaled magnitude no longer fits the integer the digits are taken from.
constexpr double largestScaled = 9.0e18;

bool isDigit (juce::juce_wchar c)
{
    return c >= '0' && c <= '9';
}

bool isDigit (char c)
{
    return c >= '0' && c <= '9';
}

bool isLetter (juce::juce_wchar c, char lowerCase)
{
    return c == (juce::juce_wchar) lowerCase || c == (juce::juce_wchar) (lowerCase - 'a' + 'A');
}

// The power of ten of the first nonzero digit of a number that std::from_chars has already
// accepted as [begin, end) and found beyond the double range, so one that has such a digit.
// Positive for a number too large, negative for one too small. The exponent saturates: only
// its sign and rough size matter here.
long long powerOfLeadingDigit (const char* begin, const char* end)
{
    long long power = 0;
    bool significant = false;
    auto* p = begin;

    for (; p < end && isDigit (*p); ++p)
    {
        significant = significant || *p != '0';
        if (significant)
            ++power;
    }

    // Digits before the point: the leading one stands at 10^(count - 1).
    if (significant)
        --power;

    if (p < end && *p == '.')
    {
        for (++p; p < end && isDigit (*p); ++p)
        {
            if (! significant)
            {
                --power;
                significant = *p != '0';
            }
        }
    }

    if (p < end && (*p == 'e' || *p == 'E'))
    {
        ++p;
        const bool negativeExponent = p < end && *p == '-';
        if (p < end && (*p == '-' || *p == '+'))
            ++p;

        constexpr long long exponentLimit = 1000000000LL;
        long long exponent = 0;

        for (; p < end && isDigit (*p); ++p)
            exponent = std::min (exponentLimit, exponent * 10 + (*p - '0'));

        power += negativeExponent ? -exponent : exponent;
    }

    return power;
}
}

juce::String::CharPointerType skipXmlWhitespace (juce::String::CharPointerType p)
{
    while (isXmlWhitespace (*p))
        ++p;
    return p;
}

juce::String trimXmlWhitespace (const juce::String& text)
{
    const auto start = skipXmlWhitespace (text.getCharPointer());
    auto end = start.findTerminatingNull();

    for (auto before = end; end > start && isXmlWhitespace (*--before);)
        end = before;

    return juce::String (start, end);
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

double numberFromText (const juce::String& text)
{
    auto p = skipXmlWhitespace (text.getCharPointer());

    bool negative = false;
    if (*p == '-' || *p == '+')
    {
        negative = *p == '-';
        ++p;
    }

    const auto signedValue = [negative] (double magnitude) { return negative ? -magnitude : magnitude; };

    if (isLetter (*p, 'n'))
        return isLetter (p[1], 'a') && isLetter (p[2], 'n') ? std::numeric_limits<double>::quiet_NaN() : 0.0;

    if (isLetter (*p, 'i'))
        return isLetter (p[1], 'n') && isLetter (p[2], 'f') ? signedValue (std::numeric_limits<double>::infinity()) : 0.0;

    // Only digits and a point may start the number proper: std::from_chars would also take a
    // second sign, which was never part of it.
    if (*p != '.' && ! isDigit (*p))
        return 0.0;

    // The number proper is ASCII, so its UTF-8 bytes are the characters themselves.
    const auto* begin = p.getAddress();
    const auto* end = text.toRawUTF8() + text.getNumBytesAsUTF8();

    double magnitude = 0.0;
    const auto [last, error] = std::from_chars (begin, end, magnitude, std::chars_format::general);

    if (error == std::errc::invalid_argument)
        return 0.0; // a lone point

    if (error == std::errc::result_out_of_range)
        magnitude = powerOfLeadingDigit (begin, last) > 0 ? std::numeric_limits<double>::infinity() : 0.0;

    return signedValue (magnitude);
}
}
