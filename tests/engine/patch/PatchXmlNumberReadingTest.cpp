// Numbers in a patch must read to the same bits on every platform the plug-in is built for, so
// the expected values are written here as bits, not computed by any reader of this platform.
#include "engine/patch/PatchXml.h"
#include "engine/patch/PatchXmlNumberText.h"

#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace
{
std::uint64_t bitsOf (double v)
{
    std::uint64_t bits = 0;
    std::memcpy (&bits, &v, sizeof (bits));
    return bits;
}

constexpr std::uint64_t positiveZero = 0x0000000000000000ULL;
constexpr std::uint64_t negativeZero = 0x8000000000000000ULL;
constexpr std::uint64_t positiveInfinity = 0x7ff0000000000000ULL;
constexpr std::uint64_t negativeInfinity = 0xfff0000000000000ULL;

struct BitsCase
{
    const char* text;
    std::uint64_t bits;
};

void expectBits (const BitsCase* begin, const BitsCase* end)
{
    for (auto* c = begin; c != end; ++c)
    {
        const auto read = bitsOf (PatchXml::numberFromText (juce::String::fromUTF8 (c->text)));
        EXPECT_EQ (read, c->bits) << '"' << c->text << "\" read as 0x" << std::hex << read << ", not 0x" << c->bits;
    }
}
} // namespace

TEST (PatchXmlNumberReading, HardCasesAreCorrectlyRounded)
{
    const BitsCase cases[] = {
        // The range's ends.
        { "1e308", 0x7fe1ccf385ebc8a0ULL },
        { "-1e308", 0xffe1ccf385ebc8a0ULL },
        { "1.7976931348623157e308", 0x7fefffffffffffffULL },
        { "1.7976931348623158e308", 0x7fefffffffffffffULL },
        { "1.7976931348623159e308", positiveInfinity },
        { "2e308", positiveInfinity },
        { "-2e308", negativeInfinity },
        { "2.2250738585072014e-308", 0x0010000000000000ULL },
        { "2.2250738585072011e-308", 0x000fffffffffffffULL },
        { "4.9406564584124654e-324", 0x0000000000000001ULL },
        { "2.4703282292062328e-324", 0x0000000000000001ULL }, // just above half the smallest
        { "2.4703282292062327e-324", positiveZero },          // just below it
        { "1e-400", positiveZero },
        { "-1e-400", negativeZero },
        // Halfway between two doubles: to even, unless a digit far out tips it.
        { "9007199254740993", 0x4340000000000000ULL },
        { "9007199254740995", 0x4340000000000002ULL },
        { "9007199254740993.0000000000000000000000001", 0x4340000000000001ULL },
        { "1.00000000000000011102230246251565404236316680908203125", 0x3ff0000000000000ULL },
        { "1.000000000000000111022302462515654042363166809082031250000000001", 0x3ff0000000000001ULL },
        // Long digit strings and leading zeros beyond the first seventeen digits.
        { "0.1000000000000000055511151231257827021181583404541015625", 0x3fb999999999999aULL },
        { "123456789012345678901234567890", 0x45f8ee90ff6c373eULL },
        { "0.0000000000000000000000012345", 0x3af7e0f2aa7dc7a9ULL },
        { "1e23", 0x44b52d02c7e14af6ULL },
        { "8.589973e9", 0x42000004b0400000ULL },
        // Values as the patch format writes them: five decimals.
        { "0.00001", 0x3ee4f8b588e368f1ULL },
        { "0.01563", 0x3f90014f8b588e37ULL },
        { "0.12346", 0x3fbf9b13165d3997ULL },
        { "0.50000", 0x3fe0000000000000ULL },
        { "0.99999", 0x3fefffeb074a771dULL },
        { "1.00000", 0x3ff0000000000000ULL },
        { "0.1", 0x3fb999999999999aULL },
    };

    expectBits (std::begin (cases), std::end (cases));
}

TEST (PatchXmlNumberReading, TextsAreAcceptedAsTheyAlwaysHaveBeen)
{
    const BitsCase cases[] = {
        // White space and one sign in front; anything after the number is ignored.
        { " \t\r\n0.25", 0x3fd0000000000000ULL },
        { "+0.5", 0x3fe0000000000000ULL },
        { "-0.5", 0xbfe0000000000000ULL },
        { "-.5", 0xbfe0000000000000ULL },
        { ".5", 0x3fe0000000000000ULL },
        { "5.", 0x4014000000000000ULL },
        { "0.5abc", 0x3fe0000000000000ULL },
        { "1.2.3", 0x3ff3333333333333ULL },
        { "1,5", 0x3ff0000000000000ULL },
        { "0.5 0.75", 0x3fe0000000000000ULL },
        { "2\xc2\xb2", 0x4000000000000000ULL }, // a superscript digit is not a digit
        { "-0", negativeZero },
        { "-0.0", negativeZero },
        // The exponent needs a digit; without one the number ends before the "e".
        { "1e5x", 0x40f86a0000000000ULL },
        { "1E+2", 0x4059000000000000ULL },
        { "25e-1", 0x4004000000000000ULL },
        { "1e", 0x3ff0000000000000ULL },
        { "1e+", 0x3ff0000000000000ULL },
        { "1e-x", 0x3ff0000000000000ULL },
        { "1e0000000000000000000000001", 0x4024000000000000ULL },
        { "1e99999999999999999999", positiveInfinity },
        { "1e-99999999999999999999", positiveZero },
        // No number at all reads as 0.
        { "", positiveZero },
        { "   ", positiveZero },
        { "abc", positiveZero },
        { ".", positiveZero },
        { "-.", positiveZero },
        { "-", positiveZero },
        { "+-1", positiveZero },
        { "--1", positiveZero },
        { "- 1", positiveZero },
        { "e5", positiveZero },
        { ".e5", positiveZero },
        { "0x10", positiveZero },
        { "\xc2\xb2", positiveZero },
        { "na", positiveZero },
        { "-i", positiveZero },
        { "info", positiveInfinity },
        { "-Infinity", negativeInfinity },
        { "INF", positiveInfinity },
    };

    expectBits (std::begin (cases), std::end (cases));

    for (const char* text : { "nan", "NaN", "-nan", "nanx", "NAN(1)" })
        EXPECT_TRUE (std::isnan (PatchXml::numberFromText (text))) << text;

    // Neither infinities nor NaN count as a value; the largest doubles do.
    for (const char* text : { "inf", "-inf", "nan", "2e308", "1e99999999999999999999" })
        EXPECT_FALSE (PatchXml::readDecimal (text).has_value()) << text;

    ASSERT_TRUE (PatchXml::readDecimal ("1.7976931348623157e308").has_value());
    EXPECT_EQ (bitsOf (*PatchXml::readDecimal ("1.7976931348623157e308")), 0x7fefffffffffffffULL);
}

TEST (PatchXmlNumberReading, MegabytesOfDigitsAreReadExactlyInOnePass)
{
    constexpr int digits = 4 << 20;
    const auto zeros = juce::String::repeatedString ("0", digits);

    const struct
    {
        juce::String text;
        std::uint64_t bits;
    } cases[] = {
        // A one with millions of zeros, brought back to one by the exponent.
        { "1" + zeros + "e-" + juce::String (digits), 0x3ff0000000000000ULL },
        { "0." + zeros + "1e" + juce::String (digits + 1), 0x3ff0000000000000ULL },
        // Halfway between 1 and the next double, tipped up by a digit millions of places out.
        { "1.00000000000000011102230246251565404236316680908203125" + zeros + "1", 0x3ff0000000000001ULL },
        { "1" + zeros, positiveInfinity },
        { "0." + zeros + "1", positiveZero },
        { "-0." + zeros + "1", negativeZero },
    };

    const auto start = std::chrono::steady_clock::now();

    for (const auto& c : cases)
        EXPECT_EQ (bitsOf (PatchXml::numberFromText (c.text)), c.bits) << c.text.substring (0, 60);

    // The bound stays to tell a reading in one pass (well under a second, under the sanitizers
    // too) from one that goes over the digits again for each digit, which would take hours; it
    // is far above what a loaded machine needs.
    EXPECT_LT (std::chrono::steady_clock::now() - start, std::chrono::seconds (60));
}

TEST (PatchXmlNumberReading, OnlyXmlWhiteSpaceIsSkippedInEveryLocale)
{
    // The C library's white space depends on the locale (and differs between the platforms):
    // a patch must not. Space, tab, CR and LF are skipped; any other character in front makes
    // no number, and around "true" no switch that is on.
    struct Case
    {
        juce::juce_wchar character;
        bool skipped;
    };
    const Case cases[] = {
        { ' ', true },
        { '\t', true },
        { '\r', true },
        { '\n', true },
        { 0x0b, false },
        { 0x0c, false },
        { 0x85, false },
        { 0xa0, false },
        { 0x1680, false },
        { 0x2000, false },
        { 0x2003, false },
        { 0x2028, false },
        { 0x202f, false },
        { 0x3000, false },
        { 0xfeff, false },
        { 'x', false },
    };

    const std::string previous = std::setlocale (LC_ALL, nullptr);
    int localesRead = 0;

    for (const auto* locale : { "C", "C.UTF-8", ".UTF-8" })
    {
        if (std::setlocale (LC_ALL, locale) == nullptr)
            continue; // not on this platform
        ++localesRead;

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (locale) + ", U+" + juce::String::toHexString ((int) c.character));
            const auto in = juce::String::charToString (c.character);

            EXPECT_EQ (PatchXml::numberFromText (in + "0.5"), c.skipped ? 0.5 : 0.0);
            EXPECT_EQ (PatchXml::numberFromText (in + in + "-2e1"), c.skipped ? -20.0 : 0.0);
            EXPECT_EQ (PatchXml::readInteger (in + "7"), c.skipped ? 7 : 0);
            EXPECT_EQ (PatchXml::readInteger (in + in + "-12x"), c.skipped ? -12 : 0);
            EXPECT_EQ (PatchXml::readLoadedValue (in + "true", 0, false), c.skipped ? 1.0f : 0.0f);
            EXPECT_EQ (PatchXml::readLoadedValue ("true" + in, 0, false), c.skipped ? 1.0f : 0.0f);
            EXPECT_EQ (PatchXml::readLoadedValue (in + "0.5", 30, false), c.skipped ? 0.5f / 30.0f : 0.0f);
        }
    }

    std::setlocale (LC_ALL, previous.c_str());
    EXPECT_GE (localesRead, 1);
#if JUCE_LINUX
    EXPECT_EQ (localesRead, 2) << "both the C and the C.UTF-8 locale";
#endif
}
