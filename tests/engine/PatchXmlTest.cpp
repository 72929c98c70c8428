/*
 * Tests the patch format's number rules and the guards in front of XML parsing. PatchXml reads
 * integers, loaded values and compared values from text, valueText writes values back, and differs
 * compares a live value with one read from a file. PatchXmlDocument refuses deep nesting, entity
 * tricks, invalid names, malformed state blocks and file bytes that are not text, returning null
 * instead of a parsed element. Each test pairs input texts with expected results, so a changed
 * rule shows up as one named failing case.
 */
#include "engine/PatchXml.h"
#include "engine/PatchXmlDocument.h"

#include "PatchXmlTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

TEST (PatchXmlNumbers, IntegersReadLikeTheFormatAlwaysHas)
{
    // Leading whitespace and one sign are accepted and reading stops at the first non-digit, so
    // "2.9" gives 2 and "1e3" gives 1; text with no leading digits gives 0.
    const struct { const char* text; int expected; } cases[] = {
        { "7", 7 },        { "  11", 11 },     { "\t-3", -3 },      { "+4", 4 },
        { "5abc", 5 },     { "2.9", 2 },       { "", 0 },           { "x1", 0 },
        { "-", 0 },        { " 0 ", 0 },       { "1e3", 1 },
        // Beyond int the value saturates instead of wrapping back into the range of indices.
        { "2147483647", INT_MAX },             { "2147483648", INT_MAX },
        { "4294967296", INT_MAX },             { "99999999999999999999999", INT_MAX },
        { "-2147483648", INT_MIN },            { "-99999999999999999999999", INT_MIN },
    };

    for (const auto& c : cases)
        EXPECT_EQ (PatchXml::readInteger (c.text), c.expected) << '"' << c.text << '"';
}

TEST (PatchXmlNumbers, ValueTextsLoadAsNormalisedValues)
{
    // maxValue 0 marks a switch and isChoice with maxValue 2 a three-way choice; the rest are
    // plain numbers. For the choice, index 1 loads as 1 / 2.000001, about 0.49999976, and index 2
    // as about 0.9999995, just below the exact thirds.
    const struct { const char* text; int maxValue; bool isChoice; float expected; } cases[] = {
        // switch: only "true", trimmed, is on
        { "true", 0, false, 1.0f },   { " true ", 0, false, 1.0f },  { "\ntrue\r\n", 0, false, 1.0f },
        { "True", 0, false, 0.0f },   { "TRUE", 0, false, 0.0f },    { "1", 0, false, 0.0f },
        { "false", 0, false, 0.0f },  { "", 0, false, 0.0f },
        // choice: index / (2 + 1e-6) in single precision
        { "0", 2, true, 0.0f },       { "1", 2, true, 0.49999976f }, { "2", 2, true, 0.9999995f },
        { "", 2, true, 0.0f },
        // numbers
        { "0.50000", 1, false, 0.5f },   { "0.12346", 1, false, 0.12346f }, { " 0.25", 1, false, 0.25f },
        { "abc", 1, false, 0.0f },       { "", 1, false, 0.0f },             { "1e-320", 1, false, 0.0f },
        // out of the normalised range: limited to it
        { "1.5", 1, false, 1.0f },       { "-0.5", 1, false, 0.0f },         { "7", 2, true, 1.0f },
        { "3.4e38", 1, false, 1.0f },
    };

    for (const auto& c : cases)
    {
        const auto v = PatchXml::readLoadedValue (c.text, c.maxValue, c.isChoice);
        // Text that is not a number still loads, as 0, instead of counting as absent; only
        // non-finite values are absent, as the next test shows.
        ASSERT_TRUE (v.has_value()) << '"' << c.text << '"';
        EXPECT_FLOAT_EQ (*v, c.expected) << '"' << c.text << '"';
    }
}

TEST (PatchXmlNumbers, NonFiniteNumbersCountAsAbsent)
{
    // 1e308, -1e308 and 1e39 are finite as doubles but beyond the float range, so the float
    // readers treat them as absent, unlike 3.4e38 above, which is limited to 1; readDecimal keeps
    // 1e308 as a double.
    for (const char* text : { "nan", "NaN", "-nan", "inf", "-inf", "Infinity", "1e308", "-1e308", "1e39" })
    {
        EXPECT_FALSE (PatchXml::readLoadedValue (text, 1, false).has_value()) << text;
        EXPECT_FALSE (PatchXml::readLoadedValue (text, 2, true).has_value()) << text;
        EXPECT_FALSE (PatchXml::readComparedValue (text, 1).has_value()) << text;
    }

    EXPECT_FALSE (PatchXml::readDecimal ("inf").has_value());
    EXPECT_FALSE (PatchXml::readDecimal ("nan").has_value());
    ASSERT_TRUE (PatchXml::readDecimal ("1e308").has_value());
    EXPECT_EQ (*PatchXml::readDecimal ("1e308"), 1e308);
}

TEST (PatchXmlNumbers, ValuesAreWrittenAsTheFormatWantsThem)
{
    // A switch writes "true" for any value above zero. A choice writes value times maxValue
    // rounded to the nearest index, halves to even: 0.25 * 2 = 0.5 gives 0 and 0.75 * 2 = 1.5
    // gives 2. A number is written with five decimals, so the loader's choice values 0.49999976
    // and 0.9999995 come back as "1" and "2".
    const struct { float v; int maxValue; bool isChoice; const char* text; } cases[] = {
        { 1.0f, 0, false, "true" },     { 0.3f, 0, false, "true" },    { 0.0f, 0, false, "false" },
        { -1.0f, 0, false, "false" },
        { 0.0f, 2, true, "0" },         { 0.5f, 2, true, "1" },        { 1.0f, 2, true, "2" },
        { 0.49999976f, 2, true, "1" },  { 0.9999995f, 2, true, "2" },
        { 0.25f, 2, true, "0" },        { 0.75f, 2, true, "2" },       // halves go to the even index
        { 0.5f, 1, false, "0.50000" },  { 0.0f, 1, false, "0.00000" }, { 1.0f, 1, false, "1.00000" },
        { 0.123456f, 1, false, "0.12346" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (PatchXml::valueText (c.v, c.maxValue, c.isChoice), juce::String (c.text)) << c.v;

    // Only a maxValue of 0 is typed as a boolean.
    EXPECT_EQ (PatchXml::valueType (0), juce::String ("boolean"));
    EXPECT_EQ (PatchXml::valueType (2), juce::String ("number"));
}

TEST (PatchXmlNumbers, ComparisonToleratesOnlyTheRoundingToFiveDecimals)
{
    // The result is dereferenced unchecked; every text used below reads as present.
    const auto fromFile = [] (const char* text, int maxValue) { return *PatchXml::readComparedValue (text, maxValue); };

    EXPECT_FALSE (PatchXml::differs (0.5f, fromFile ("0.50000", 1), 1));
    EXPECT_FALSE (PatchXml::differs (0.123456f, fromFile ("0.12346", 1), 1));
    // 0.500004 lies 4e-6 from the stored 0.50000, less than half the last written decimal, so it
    // matches; 0.50002 and 0.49998 lie 2e-5 away and differ.
    EXPECT_FALSE (PatchXml::differs (0.500004f, fromFile ("0.50000", 1), 1));
    EXPECT_TRUE (PatchXml::differs (0.5f, fromFile ("0.50002", 1), 1));
    EXPECT_TRUE (PatchXml::differs (0.5f, fromFile ("0.49998", 1), 1));

    // The loader's choice value compares equal with the index it came from.
    EXPECT_FALSE (PatchXml::differs (0.49999976f, fromFile ("1", 2), 2));
    // The stored "1" stands for about 0.5, so a live 0 differs.
    EXPECT_TRUE (PatchXml::differs (0.0f, fromFile ("1", 2), 2));

    // Any stored switch above zero counts as on.
    EXPECT_FALSE (PatchXml::differs (0.3f, fromFile ("true", 0), 0));
    // Stored " true " is on after trimming, so a live 0 differs; "True" reads as off, so a live 1
    // differs.
    EXPECT_TRUE (PatchXml::differs (0.0f, fromFile (" true ", 0), 0));
    EXPECT_TRUE (PatchXml::differs (1.0f, fromFile ("True", 0), 0));
}

TEST (PatchXmlDocumentGuard, CountsNestingAsTheParserDoes)
{
    const auto nested = [] (int depth)
    {
        // All opening tags come before all closing tags, so nested (n) reaches exactly depth n:
        // the limit itself passes and one level more fails.
        return juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth);
    };

    EXPECT_FALSE (PatchXmlDocument::nestsDeeperThan (nested (64), 64));
    EXPECT_TRUE (PatchXmlDocument::nestsDeeperThan (nested (65), 64));
    // Siblings, self-closing elements, comments, CDATA and quoted '>' or "/>" nest nothing.
    EXPECT_FALSE (PatchXmlDocument::nestsDeeperThan (juce::String::repeatedString ("<a/>", 1000), 2));
    // A thousand siblings inside one root reach only depth 2, within the limit.
    EXPECT_FALSE (PatchXmlDocument::nestsDeeperThan ("<r>" + juce::String::repeatedString ("<a></a>", 1000) + "</r>", 2));
    EXPECT_FALSE (PatchXmlDocument::nestsDeeperThan ("<r><!-- <a><a><a> --><![CDATA[<a><a><a>]]></r>", 1));
    // A "/>" inside a quoted value closes nothing, so this still nests three deep.
    EXPECT_TRUE (PatchXmlDocument::nestsDeeperThan ("<a x='/>'><a y=\"/>\"><a>", 2));
}

TEST (PatchXmlDocumentGuard, RefusesWhatJuceWouldTripOver)
{
    EXPECT_NE (PatchXmlDocument::parse ("<movaraPatch version=\"1.0\"><Properties/></movaraPatch>"), nullptr);
    // Two hundred thousand unclosed levels are refused.
    EXPECT_EQ (PatchXmlDocument::parse (juce::String::repeatedString ("<a>", 200000)), nullptr);
    // A self-referring entity declaration is refused.
    EXPECT_EQ (PatchXmlDocument::parse ("<!DOCTYPE r [<!ENTITY a \"&a;\">]><r>&a;</r>"), nullptr);
    // JUCE's parser never returns from this one.
    EXPECT_EQ (PatchXmlDocument::parse ("<movaraPatch><?pi?>text</movaraPatch>"), nullptr);
    // A second XML declaration after the root element is refused.
    EXPECT_EQ (PatchXmlDocument::parse ("<?xml version=\"1.0\"?><a/><?xml version=\"1.0\"?>"), nullptr);
    EXPECT_EQ (PatchXmlDocument::parse (""), nullptr);
    EXPECT_EQ (PatchXmlDocument::parse ("not xml"), nullptr);

    // Names JUCE's parser reads but its elements assert on.
    for (const char* text : { "<1a/>", "<a 1b=\"x\"/>", "<a><-b/></a>", "<a .c='x'/>", "< 9/>", "<a b='1' 2/>" })
    {
        // The name check and parse must agree on every text: an invalid name makes parse return
        // null.
        EXPECT_FALSE (PatchXmlDocument::hasOnlyValidNames (text)) << text;
        EXPECT_EQ (PatchXmlDocument::parse (text), nullptr) << text;
    }
    // Names may contain ':', '-' and '.' after their first character; digits and minus signs in
    // text or in quoted values are not names, and a space after '<' is accepted.
    for (const char* text : { "<a b='1'/>", "<a:b c-d=\"1\" e.f='x'>text 1 -2 .3</a:b>", "<a x='<1 -2>'/>", "< a/>" })
    {
        EXPECT_TRUE (PatchXmlDocument::hasOnlyValidNames (text)) << text;
        EXPECT_NE (PatchXmlDocument::parse (text), nullptr) << text;
    }

    // A declaration of another encoding is skipped, as JUCE skips it, without its assertion.
    const auto latin = PatchXmlDocument::parse ("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<movaraPatch/>");
    ASSERT_NE (latin, nullptr);
    EXPECT_TRUE (latin->hasTagName ("movaraPatch"));
    // A declaration left unterminated before the root is refused.
    EXPECT_EQ (PatchXmlDocument::parse ("<?xml version=\"1.0\" <movaraPatch/>"), nullptr);
}

TEST (PatchXmlDocumentGuard, StateBlocksAreReadOnlyWhenWellFormed)
{
    // The block starts with an 8-byte header: a 32-bit marker word, then a 32-bit length of the
    // text that follows.
    auto block = PatchXmlTestSupport::stateBlock ("<movaraPatch/>");
    EXPECT_NE (PatchXmlDocument::parseStateBlock (block.getData(), (int) block.getSize()), nullptr);

    // Fewer bytes than the header, a wrong marker, a length of zero or below, nothing at all.
    EXPECT_EQ (PatchXmlDocument::parseStateBlock (block.getData(), 8), nullptr);
    EXPECT_EQ (PatchXmlDocument::parseStateBlock (nullptr, 100), nullptr);
    auto* words = static_cast<juce::uint32*> (block.getData());
    words[1] = 0x80000000u;
    EXPECT_EQ (PatchXmlDocument::parseStateBlock (block.getData(), (int) block.getSize()), nullptr);
    words[1] = 1000000u; // longer than the block: read up to the block's end only
    EXPECT_NE (PatchXmlDocument::parseStateBlock (block.getData(), (int) block.getSize() - 1), nullptr);
    // A zeroed marker word is refused even though the rest is intact.
    words[0] = 0;
    EXPECT_EQ (PatchXmlDocument::parseStateBlock (block.getData(), (int) block.getSize()), nullptr);

    // A UTF-8 lead byte at the very end of the block must not be decoded past it.
    const char cut[] = { 0x56, 0x43, 0x32, 0x21, 5, 0, 0, 0, '<', 'a', '/', '>', (char) 0xF0 };
    // The length of 5 covers "<a/>" and the lead byte 0xF0, whose continuation bytes would have to
    // lie past the block's end.
    EXPECT_EQ (PatchXmlDocument::parseStateBlock (cut, (int) sizeof (cut)), nullptr);
}

TEST (PatchXmlDocumentGuard, FileBytesAreDecodedOnlyWhenTheyAreText)
{
    const std::string xml = "<movaraPatch><Properties/></movaraPatch>";
    EXPECT_NE (PatchXmlDocument::parseFileData (xml.data(), xml.size()), nullptr);

    const auto withBom = "\xef\xbb\xbf" + xml;
    // A UTF-8 byte-order mark in front is accepted.
    EXPECT_NE (PatchXmlDocument::parseFileData (withBom.data(), withBom.size()), nullptr);

    // MemoryOutputStream writes shorts little-endian, so this is UTF-16LE with a leading
    // byte-order mark, one 16-bit unit per ASCII character.
    juce::MemoryOutputStream utf16;
    utf16.writeShort ((short) 0xfeff);
    for (auto c : xml)
        utf16.writeShort ((short) c);
    const auto parsed = PatchXmlDocument::parseFileData (utf16.getData(), utf16.getDataSize());
    ASSERT_NE (parsed, nullptr);
    EXPECT_TRUE (parsed->hasTagName ("movaraPatch"));

    // Bytes that are no UTF-8, one of them a lead byte at the very end.
    for (const auto& bad : { xml + "\xf0", std::string ("<a>\xff\xfe\xfd</a>"), xml.substr (0, 10) + "\xc3" })
        EXPECT_EQ (PatchXmlDocument::parseFileData (bad.data(), bad.size()), nullptr);

    // Null data and a size of zero both give null.
    EXPECT_EQ (PatchXmlDocument::parseFileData (nullptr, 10), nullptr);
    EXPECT_EQ (PatchXmlDocument::parseFileData (xml.data(), 0), nullptr);
}
