/*
 * Exercises the patch XML layer at three levels: PatchXml's number reading, writing and
 * comparison, PatchXmlDocument's guard that checks text before JUCE parses it, and the entry
 * points that take file bytes or host state blocks. Number tests drive each function directly from
 * tables of text and expected values. Round-trip tests push values through a processor,
 * presetFileText, PatchXmlDocument::parse and loadStateFromXml, and require the rewritten file to
 * match byte for byte. Guard tests pair each refused text with its Refusal and a null parse, while
 * accepted texts must parse equivalently to juce::parseXML and still load into a processor.
 */
#include "engine/patch/PatchXml.h"
#include "engine/patch/PatchXmlDocument.h"
#include "engine/patch/PatchXmlNumberText.h"

#include "PatchXmlTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

// readInteger skips leading whitespace, takes an optional sign and stops at the first non-digit,
// giving 0 when no digit follows: "2.9" stops at the dot for 2, "1e3" stops at 'e' for 1, and "-"
// alone gives 0.
TEST (PatchXmlNumbers, IntegersReadLikeTheFormatAlwaysHas)
{
    // Each row holds the text as it would appear in a file and the integer the reader must return
    // for it.
    const struct
    {
        const char* text;
        int expected;
    } cases[] = {
        { "7", 7 },
        { "  11", 11 },
        { "\t-3", -3 },
        { "+4", 4 },
        { "5abc", 5 },
        { "2.9", 2 },
        { "", 0 },
        { "x1", 0 },
        { "-", 0 },
        { " 0 ", 0 },
        { "1e3", 1 },
        // Beyond int the value saturates instead of wrapping back into the range of indices.
        { "2147483647", INT_MAX },
        { "2147483648", INT_MAX },
        { "4294967296", INT_MAX },
        { "99999999999999999999999", INT_MAX },
        { "-2147483648", INT_MIN },
        { "-99999999999999999999999", INT_MIN },
    };

    // The text is printed inside quotes on failure so that the whitespace-only differences between
    // rows stay visible.
    for (const auto& c : cases)
        EXPECT_EQ (PatchXml::readInteger (c.text), c.expected) << '"' << c.text << '"';
}

// readLoadedValue has three modes: maxValue 0 reads a switch, isChoice reads an index, and
// anything else reads a number limited to 0..1. For the choice row "1" with maxValue 2, 1 /
// 2.000001 is 0.49999975..., which single precision holds as 0.49999976.
TEST (PatchXmlNumbers, ValueTextsLoadAsNormalisedValues)
{
    // In these rows maxValue 0 selects the switch reading, and isChoice with a nonzero maxValue
    // selects the index reading.
    const struct
    {
        const char* text;
        int maxValue;
        bool isChoice;
        float expected;
    } cases[] = {
        // switch: only "true", trimmed, is on
        { "true", 0, false, 1.0f },
        { " true ", 0, false, 1.0f },
        { "\ntrue\r\n", 0, false, 1.0f },
        { "True", 0, false, 0.0f },
        { "TRUE", 0, false, 0.0f },
        { "1", 0, false, 0.0f },
        { "false", 0, false, 0.0f },
        { "", 0, false, 0.0f },
        // choice: index / (2 + 1e-6) in single precision
        { "0", 2, true, 0.0f },
        { "1", 2, true, 0.49999976f },
        { "2", 2, true, 0.9999995f },
        { "", 2, true, 0.0f },
        // numbers
        { "0.50000", 1, false, 0.5f },
        { "0.12346", 1, false, 0.12346f },
        { " 0.25", 1, false, 0.25f },
        { "abc", 1, false, 0.0f },
        { "", 1, false, 0.0f },
        { "1e-320", 1, false, 0.0f },
        // out of the normalised range: limited to it
        { "1.5", 1, false, 1.0f },
        { "-0.5", 1, false, 0.0f },
        { "7", 2, true, 1.0f },
        { "3.4e38", 1, false, 1.0f },
    };

    for (const auto& c : cases)
    {
        const auto v = PatchXml::readLoadedValue (c.text, c.maxValue, c.isChoice);
        // ASSERT stops the row before the dereference below; every text in this table must yield a
        // value, even "abc" or "", which load as 0.
        ASSERT_TRUE (v.has_value()) << '"' << c.text << '"';
        EXPECT_FLOAT_EQ (*v, c.expected) << '"' << c.text << '"';
    }
}

// A value counts as absent when it is not finite in single precision: "1e39" exceeds the float
// range and is refused like "inf", while "3.4e38" in the test above still fits and loads as 1.0.
TEST (PatchXmlNumbers, NonFiniteNumbersCountAsAbsent)
{
    // Each text goes through both loader modes and the comparison reader, so none of the three
    // paths can let it through.
    for (const char* text : { "nan", "NaN", "-nan", "inf", "-inf", "Infinity", "1e308", "-1e308", "1e39" })
    {
        EXPECT_FALSE (PatchXml::readLoadedValue (text, 1, false).has_value()) << text;
        EXPECT_FALSE (PatchXml::readLoadedValue (text, 2, true).has_value()) << text;
        EXPECT_FALSE (PatchXml::readComparedValue (text, 1).has_value()) << text;
    }

    EXPECT_FALSE (PatchXml::readDecimal ("inf").has_value());
    EXPECT_FALSE (PatchXml::readDecimal ("nan").has_value());
    // readDecimal yields a double, so 1e308 is still finite there although it overflows a float;
    // the ASSERT guards the dereference that follows.
    ASSERT_TRUE (PatchXml::readDecimal ("1e308").has_value());
    EXPECT_EQ (*PatchXml::readDecimal ("1e308"), 1e308);
}

// valueText is the inverse of the loader: any switch value above zero writes "true", so 0.3 does.
// The choice texts in this table match v × maxValue rounded to an index, so 0.25 × 2 = 0.5 lands
// on index 0, and numbers get five decimals.
TEST (PatchXmlNumbers, ValuesAreWrittenAsTheFormatWantsThem)
{
    const struct
    {
        float v;
        int maxValue;
        bool isChoice;
        const char* text;
    } cases[] = {
        { 1.0f, 0, false, "true" },
        { 0.3f, 0, false, "true" },
        { 0.0f, 0, false, "false" },
        { -1.0f, 0, false, "false" },
        { 0.0f, 2, true, "0" },
        { 0.5f, 2, true, "1" },
        { 1.0f, 2, true, "2" },
        { 0.49999976f, 2, true, "1" },
        { 0.9999995f, 2, true, "2" },
        { 0.25f, 2, true, "0" },
        { 0.75f, 2, true, "2" }, // halves go to the even index
        { 0.5f, 1, false, "0.50000" },
        { 0.0f, 1, false, "0.00000" },
        { 1.0f, 1, false, "1.00000" },
        { 0.123456f, 1, false, "0.12346" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (PatchXml::valueText (c.v, c.maxValue, c.isChoice), juce::String (c.text)) << c.v;

    // valueType gives "boolean" for maxValue 0 and "number" otherwise; "number" is the type
    // attribute that the negative-zero test looks for in the written file.
    EXPECT_EQ (PatchXml::valueType (0), juce::String ("boolean"));
    EXPECT_EQ (PatchXml::valueType (2), juce::String ("number"));
}

namespace
{
// Pairs a float with the exact text that numberText must produce for it.
struct NumberCase
{
    float v;
    std::string text;
};

// k/64 is k x 1562.5 hundred-thousandths: every odd k is an exact tie, which rounds up.
std::string sixtyFourthText (int k)
{
    // Adding 5 before dividing by 10 rounds the half-unit up: k = 1 gives (15625 + 5) / 10 = 1563,
    // printed as "0.01563", and k = 64 gives 100000, printed as "1.00000".
    const auto units = (k * 15625 + 5) / 10;
    // The longest text made here is "1.00000", which fits the 16 bytes with its terminator.
    char text[16];
    std::snprintf (text, sizeof (text), "%d.%05d", units / 100000, units % 100000);
    return text;
}

// Builds every sixty-fourth from 0 to 1, then adds rows chosen at the edges of five-decimal
// rounding.
std::vector<NumberCase> numberCases()
{
    std::vector<NumberCase> cases;
    // k / 64 has a power-of-two denominator, so each float here is exact and its ties are true
    // ties.
    for (int k = 0; k <= 64; ++k)
        cases.push_back ({ (float) k / 64.0f, sixtyFourthText (k) });

    // Returns the next representable float above v, stepping toward 2.0.
    const auto above = [] (float v) { return std::nextafter (v, 2.0f); };
    const NumberCase others[] = {
        // Ties that JUCE's String (double, 5) takes to the even neighbour.
        { 1.0f / 64.0f, "0.01563" },
        { 5.0f / 64.0f, "0.07813" },
        { 0.515625f, "0.51563" },
        // The floats nearest 0.000005 and 0.999995 lie just below them; the next ones up round up.
        { 0.000005f, "0.00000" },
        { above (0.000005f), "0.00001" },
        { 0.999995f, "0.99999" },
        { above (0.999995f), "1.00000" },
        { 0.999999f, "1.00000" },
        { std::nextafter (1.0f, 0.0f), "1.00000" },
        { -0.0f, "0.00000" },
        { 0.123456f, "0.12346" },
        { 0.5f, "0.50000" },
    };
    // Rows in others may repeat sixty-fourths already in the table; their text must still be the
    // same.
    cases.insert (cases.end(), std::begin (others), std::end (others));
    return cases;
}
} // namespace

// numberText and the number mode of valueText must agree on every row, and the counter shows how
// many rows juce::String (double, 5) would format differently.
TEST (PatchXmlNumbers, NumbersAreWrittenWithFiveDecimalsRoundedHalfAwayFromZero)
{
    int tiesJuceRoundsToEven = 0;
    for (const auto& c : numberCases())
    {
        EXPECT_EQ (PatchXml::numberText (c.v).toStdString(), c.text) << c.v;
        EXPECT_EQ (PatchXml::valueText (c.v, 1, false).toStdString(), c.text) << c.v;
        // The cast to double is exact, so JUCE sees the same tie that the table's text resolves
        // upward.
        if (juce::String ((double) c.v, 5).toStdString() != c.text)
            ++tiesJuceRoundsToEven;
    }
    EXPECT_GT (tiesJuceRoundsToEven, 16); // the table does reach the cases that matter

    // Values no parameter holds still get their sign and whole digits.
    EXPECT_EQ (PatchXml::numberText (-0.25f), juce::String ("-0.25000"));
    EXPECT_EQ (PatchXml::numberText (-1.0f / 64.0f), juce::String ("-0.01563"));
    EXPECT_EQ (PatchXml::numberText (1234.515625f), juce::String ("1234.51563"));
    // For a value as large as 1e20 the expected text is simply JUCE's own formatting of it.
    EXPECT_EQ (PatchXml::numberText (1.0e20f), juce::String ((double) 1.0e20f, 5));
}

// Stores each table value in two parameters of program 0 and checks four things: the exact text
// appears in the file, the saved processor and a freshly loaded one both report no difference from
// the parsed file, and the loaded processor writes the same bytes again.
TEST (PatchXmlNumbers, EveryNumberSurvivesAPresetFileRoundTrip)
{
    for (const auto& c : numberCases())
    {
        SCOPED_TRACE (c.text);
        PondrelTX5148AudioProcessor saved;
        saved.programs[0].values[0][ParameterIndex::freqLevel1] = c.v;
        saved.programs[0].values[0][ParameterIndex::level] = c.v;
        saved.setCurrentProgram (0);

        const auto text = PatchXmlTestSupport::presetFileText (saved);
        // Searching for ">" + text + "</Value>" requires the exact number text to be the whole
        // content of a Value element.
        EXPECT_NE (text.find (">" + c.text + "</Value>"), std::string::npos);

        const auto xml = PatchXmlDocument::parse (text);
        ASSERT_NE (xml, nullptr);
        EXPECT_FALSE (saved.isPresetDifferent (xml.get()));

        PondrelTX5148AudioProcessor loaded;
        // The loaded processor is prepared with a sample rate and block size before it reads the
        // state.
        loaded.prepareToPlay (48000.0, 512);
        EXPECT_EQ (loaded.loadStateFromXml (xml.get(), true), 1);
        EXPECT_FALSE (loaded.isPresetDifferent (xml.get()));
        // Written again, the file is the same byte for byte.
        EXPECT_EQ (PatchXmlTestSupport::presetFileText (loaded), text);
    }
}

// "-0" and "-0.0" load as zero and must come back without a sign anywhere in the file, while the
// file still compares equal to the parsed text.
TEST (PatchXmlNumbers, NegativeZeroReadFromAFileIsWrittenWithoutSign)
{
    PondrelTX5148AudioProcessor p;
    const auto xml = PatchXmlDocument::parse ("<movaraPatch><Properties deviceProductID=\"com.movara.PondrelTX5148\">"
                                              "<Value property=\"freqLevel4\">-0</Value><Value property=\"level\">-0.0</Value>"
                                              "</Properties></movaraPatch>");
    ASSERT_EQ (p.loadStateFromXml (xml.get(), true), 1);

    const auto text = PatchXmlTestSupport::presetFileText (p);
    EXPECT_EQ (text.find ("-0"), std::string::npos);
    EXPECT_NE (text.find ("\"freqLevel4\" type=\"number\">0.00000<"), std::string::npos);
    EXPECT_FALSE (p.isPresetDifferent (xml.get()));
}

// differs allows only the gap that rounding to five decimals leaves: 0.123456 against 0.12346 and
// 0.500004 against 0.50000 each differ by 0.000004 and are equal, while gaps of 0.00002 are
// differences.
TEST (PatchXmlNumbers, ComparisonToleratesOnlyTheRoundingToFiveDecimals)
{
    // The reader's result is dereferenced without a check, since every text used here yields a
    // value.
    const auto fromFile = [] (const char* text, int maxValue) { return *PatchXml::readComparedValue (text, maxValue); };

    EXPECT_FALSE (PatchXml::differs (0.5f, fromFile ("0.50000", 1), 1));
    EXPECT_FALSE (PatchXml::differs (0.123456f, fromFile ("0.12346", 1), 1));
    EXPECT_FALSE (PatchXml::differs (0.500004f, fromFile ("0.50000", 1), 1));
    EXPECT_TRUE (PatchXml::differs (0.5f, fromFile ("0.50002", 1), 1));
    EXPECT_TRUE (PatchXml::differs (0.5f, fromFile ("0.49998", 1), 1));

    // The loader's choice value compares equal with the index it came from.
    EXPECT_FALSE (PatchXml::differs (0.49999976f, fromFile ("1", 2), 2));
    // A stored 0 against index 1 is a real difference, not rounding.
    EXPECT_TRUE (PatchXml::differs (0.0f, fromFile ("1", 2), 2));

    // Any stored switch above zero counts as on.
    EXPECT_FALSE (PatchXml::differs (0.3f, fromFile ("true", 0), 0));
    // " true " reads as on after trimming, so a stored 0 differs; "True" reads as off, so a stored
    // 1.0 differs.
    EXPECT_TRUE (PatchXml::differs (0.0f, fromFile (" true ", 0), 0));
    EXPECT_TRUE (PatchXml::differs (1.0f, fromFile ("True", 0), 0));
}

// check (text, limit) refuses with tooDeep only when nesting goes beyond limit: 64 levels pass a
// limit of 64, and 65 levels fail it.
TEST (PatchXmlDocumentGuard, CountsNestingAsTheParserDoes)
{
    using PatchXmlDocument::Refusal;
    // Builds depth opening tags followed by as many closing tags.
    const auto nested = [] (int depth) {
        return juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth);
    };
    // Wraps check with an explicit limit, so each row states the depth it is tested against.
    const auto check = [] (const juce::String& text, int limit) { return PatchXmlDocument::check (text, limit); };

    EXPECT_EQ (check (nested (64), 64), Refusal::none);
    EXPECT_EQ (check (nested (65), 64), Refusal::tooDeep);
    // Siblings, self-closing elements, comments, CDATA and quoted '>' or "/>" nest nothing.
    EXPECT_EQ (check (juce::String::repeatedString ("<a/>", 1000), 2), Refusal::none);
    EXPECT_EQ (check ("<r>" + juce::String::repeatedString ("<a></a>", 1000) + "</r>", 2), Refusal::none);
    EXPECT_EQ (check ("<r><!-- <a><a><a> --><![CDATA[<a><a><a>]]></r>", 1), Refusal::none);
    // A "/>" inside a quoted value closes nothing, so this still nests three deep.
    EXPECT_EQ (check ("<a x='/>'><a y=\"/>\"><a>", 2), Refusal::tooDeep);
    // The parser reads an unknown entity that begins with '<' as elements, where a closing tag
    // closes nothing outside it: these still nest three deep.
    EXPECT_EQ (check ("<a>&</x>;<a>&</x>;<a></a></a></a>", 2), Refusal::tooDeep);
    // Each "&<a>" starts another element inside the entity text, and the lone "</a>" cannot close
    // the outer ones.
    EXPECT_EQ (check ("<a>&<a><a>;</a>", 2), Refusal::tooDeep);
    // After the root element the parser stops reading.
    EXPECT_EQ (check ("<a/>" + nested (10), 2), Refusal::none);
}

namespace
{
// A root and Properties element carrying the processor's own device ID, so the load in the safe
// loop returns 1.
const juce::String ownPresetHead = "<movaraPatch version=\"1.0\"><DeviceName>Pondrel TX5148</DeviceName>"
                                   "<Properties deviceProductID=\"com.movara.PondrelTX5148\" deviceVersion=\"1.1.0\" presetVersion=\"1.0\">";
// Sets level to 0.25, the value the safe loop reads back from levelParameter.
const juce::String levelValue = "<Value property=\"level\" type=\"number\">0.25000</Value>";

// A preset file setting the level to 0.25, with text put before, inside and after it.
juce::String presetWith (const juce::String& before, const juce::String& inside, const juce::String& after = {})
{
    // The declaration and CRLF come first, so before lands between the declaration and the root,
    // and after follows the closed root.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" + before + ownPresetHead + inside + levelValue
           + "</Properties></movaraPatch>" + after;
}
} // namespace

// Every unsafe row must give its Refusal from check and a null result from parse. Every safe row
// must pass check, parse into the same tree as juce::parseXML, and load through the file,
// host-state and raw-byte paths.
TEST (PatchXmlDocumentGuard, RefusesOnlyWhatJuceCannotReadSafely)
{
    using PatchXmlDocument::Refusal;
    const struct
    {
        const char* name;
        juce::String text;
        Refusal refusal;
    } unsafe[] = {
        { "deep nesting", juce::String::repeatedString ("<a>", 200000), Refusal::tooDeep },
        { "nesting through entity names", "<r>" + juce::String::repeatedString ("<a>&</x>;", 100000), Refusal::tooDeep },
        { "entity declarations", "<!DOCTYPE r [<!ENTITY a \"&a;\">]><r>&a;</r>", Refusal::documentType },
        { "a DTD after a comment", "<!-- c --><?pi?>\n<!DOCTYPE r><r/>", Refusal::documentType },
        { "instruction followed by text", "<movaraPatch><?pi?>text</movaraPatch>", Refusal::instructionBeforeText },
        { "text, instruction, comment, text", "<a>x<?pi?> <!-- c --> y</a>", Refusal::instructionBeforeText },
        { "instruction then an entity", "<a> <?pi?>&amp;</a>", Refusal::instructionBeforeText },
        { "instruction in an entity's text", "<r>&<a><?pi?>t</a>;</r>", Refusal::instructionBeforeText },
        { "hex reference at the end", "<a>&#x", Refusal::readsPastEnd },
        { "hex reference in a value's end", "<a b=\"&#x4", Refusal::readsPastEnd },
        { "hex reference in an entity", "<r>&<b>&#x;</r>", Refusal::readsPastEnd },
        { "hex reference cut by its entity", "<r>&<b>&#x1;</r>", Refusal::readsPastEnd },
        { "element name with a digit", "<1a/>", Refusal::badName },
        { "attribute name with a digit", "<a 1b=\"x\"/>", Refusal::badName },
        { "child name with a dash", "<a><-b/></a>", Refusal::badName },
        { "attribute name with a dot", "<a .c='x'/>", Refusal::badName },
        { "name after a gap", "< 9/>", Refusal::badName },
        { "name after a gap and an instruction", "< <?pi?>9/>", Refusal::badName },
        { "digit attribute after another", "<a b='1' 2='3'/>", Refusal::badName },
    };

    for (const auto& c : unsafe)
    {
        SCOPED_TRACE (c.name);
        // The one-argument check uses its default depth limit, which the rows with 100000 and
        // 200000 levels exceed.
        EXPECT_EQ (PatchXmlDocument::check (c.text), c.refusal);
        EXPECT_EQ (PatchXmlDocument::parse (c.text), nullptr);
    }

    // Documents JUCE reads safely load exactly as JUCE reads them.
    const struct
    {
        const char* name;
        juce::String text;
    } safe[] = {
        { "stylesheet instruction before the root", presetWith ("<?xml-stylesheet href=\"a.xsl\"?>\r\n", {}) },
        { "instructions and comments before it", presetWith ("<!-- a --> <?one?><?two x?>\n<!-- <!DOCTYPE r> -->", {}) },
        { "\"<?\" in a comment", presetWith ("<!-- <?pi?> text -->", "<!-- <? --> ") },
        { "\"<?\" in an attribute value", presetWith ({}, "<Value property=\"x\" note=\"<?pi?>text\">1</Value>") },
        { "\"<?\" in the root's attribute", presetWith ({}, {}).replace ("version=\"1.0\">", "version=\"1.0 <?\">") },
        { "instruction before an element", presetWith ({}, " <?pi?>\r\n <?pi?><!-- c -->") },
        { "instruction in CDATA", presetWith ({}, "<Value property=\"x\"><![CDATA[<?pi?>text]]></Value>") },
        { "instruction and text after the root", presetWith ({}, {}, "\r\n<?pi?>text<?xml version=\"1.0\"?>") },
        { "character references", presetWith ({}, "<Value property=\"&#x78;\">&#120;&#x7a;</Value>") },
        { "an element read from an entity name", presetWith ({}, "<Value property=\"x\">&<i/>;</Value>") },
    };

    // Each safe text is run through the parsing paths and then through the processor's loaders.
    for (const auto& c : safe)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (PatchXmlDocument::check (c.text), Refusal::none);

        const auto xml = PatchXmlDocument::parse (c.text);
        const auto juceReads = juce::parseXML (c.text);
        ASSERT_NE (xml, nullptr);
        ASSERT_NE (juceReads, nullptr);
        // The false argument keeps attribute order significant, so the guarded parse must match
        // JUCE's tree attribute for attribute.
        EXPECT_TRUE (xml->isEquivalentTo (juceReads.get(), false));

        PondrelTX5148AudioProcessor p;
        EXPECT_EQ (p.loadStateFromXml (xml.get(), true), 1);
        EXPECT_FLOAT_EQ (p.levelParameter->get(), 0.25f);
        EXPECT_FALSE (p.isPresetDifferent (xml.get()));

        // As a host state and as a preset file's bytes too.
        PatchXmlTestSupport::setState (p, c.text);
        EXPECT_NE (p.lastLoadedState, nullptr);
        const auto bytes = c.text.toStdString();
        // The same text as raw bytes must also get through parseFileData, which decodes the bytes
        // before parsing.
        EXPECT_NE (PatchXmlDocument::parseFileData (bytes.data(), bytes.size()), nullptr);
    }

    // The fuzzing seeds of this kind load as well.
    {
        juce::MemoryBlock data;
        // Fixtures are read from the test data directory; the preset fixture is loaded as bytes,
        // so parseFileData does the decoding.
        ASSERT_TRUE (PatchXmlTestSupport::fixture ("instructions-preset.mtxp").loadFileAsData (data));
        const auto preset = PatchXmlDocument::parseFileData (data.getData(), data.getSize());
        PondrelTX5148AudioProcessor p;
        EXPECT_EQ (p.loadStateFromXml (preset.get(), true), 1);
        EXPECT_FLOAT_EQ (p.levelParameter->get(), 0.5f);
        // 0.01563 is the five-decimal text of 1/64, one of the ties that the number tests cover.
        EXPECT_FLOAT_EQ (p.freqLevel1Parameter->get(), 0.01563f);

        PatchXmlTestSupport::setState (p, PatchXmlTestSupport::fixture ("entity-elements-host-state.xml").loadFileAsString());
        // The expected preset path holds "<?" as plain text, read from the host-state fixture.
        EXPECT_EQ (p.programs[0].presetPath[0], juce::String ("<?a?>.mtxp"));
        EXPECT_FLOAT_EQ (p.programs[0].values[0][ParameterIndex::level], 0.25f);
        EXPECT_FLOAT_EQ (p.programs[0].values[1][ParameterIndex::freqLevel2], 0.51563f);
    }

    // Empty text and text that is not XML both give null.
    EXPECT_EQ (PatchXmlDocument::parse (""), nullptr);
    EXPECT_EQ (PatchXmlDocument::parse ("not xml"), nullptr);

    // Names that JUCE accepts, or never makes an attribute of (the last one JUCE reports as an error).
    for (const char* text : { "<a b='1'/>", "<a:b c-d=\"1\" e.f='x'>text 1 -2 .3</a:b>", "<a x='<1 -2>'/>", "< a/>", "<a b='1' 2/>" })
    {
        // These texts pass the guard, so whether parse succeeds must match juce::parseXML exactly,
        // including the one that JUCE rejects.
        EXPECT_EQ (PatchXmlDocument::check (text), Refusal::none) << text;
        EXPECT_EQ (PatchXmlDocument::parse (text) != nullptr, juce::parseXML (text) != nullptr) << text;
    }

    // A declaration of another encoding is skipped, as JUCE skips it, without its assertion.
    const auto latin = PatchXmlDocument::parse ("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<movaraPatch/>");
    ASSERT_NE (latin, nullptr);
    EXPECT_TRUE (latin->hasTagName ("movaraPatch"));
    // A declaration without its closing "?>" makes the whole document unreadable.
    EXPECT_EQ (PatchXmlDocument::parse ("<?xml version=\"1.0\" <movaraPatch/>"), nullptr);
}

// A state block starts with two 32-bit words, a marker and a text length, followed by the text.
// The test covers header-only input, a null pointer, a negative length, a length past the block
// and a wrong marker.
TEST (PatchXmlDocumentGuard, StateBlocksAreReadOnlyWhenWellFormed)
{
    auto block = PatchXmlTestSupport::stateBlock ("<movaraPatch/>");
    EXPECT_NE (PatchXmlDocument::parseStateBlock (block.getData(), (int) block.getSize()), nullptr);

    // Fewer bytes than the header, a wrong marker, a length of zero or below, nothing at all.
    EXPECT_EQ (PatchXmlDocument::parseStateBlock (block.getData(), 8), nullptr);
    EXPECT_EQ (PatchXmlDocument::parseStateBlock (nullptr, 100), nullptr);
    auto* words = static_cast<juce::uint32*> (block.getData());
    // As a signed 32-bit length this word is negative, so the block is refused.
    words[1] = 0x80000000u;
    EXPECT_EQ (PatchXmlDocument::parseStateBlock (block.getData(), (int) block.getSize()), nullptr);
    words[1] = 1000000u; // longer than the block: read up to the block's end only
    // Passing one byte fewer drops the trailing zero that stateBlock writes, so the text has to
    // stop at the block's end rather than at a terminator.
    EXPECT_NE (PatchXmlDocument::parseStateBlock (block.getData(), (int) block.getSize() - 1), nullptr);
    // Zeroing the first word removes the marker, so even an otherwise valid block is refused.
    words[0] = 0;
    EXPECT_EQ (PatchXmlDocument::parseStateBlock (block.getData(), (int) block.getSize()), nullptr);

    // A UTF-8 lead byte at the very end of the block must not be decoded past it.
    const char cut[] = { 0x56, 0x43, 0x32, 0x21, 5, 0, 0, 0, '<', 'a', '/', '>', (char) 0xF0 };
    EXPECT_EQ (PatchXmlDocument::parseStateBlock (cut, (int) sizeof (cut)), nullptr);
}

// parseFileData accepts plain UTF-8, UTF-8 with a byte-order mark, and UTF-16 with a byte-order
// mark, and refuses malformed UTF-8, a null pointer and zero size.
TEST (PatchXmlDocumentGuard, FileBytesAreDecodedOnlyWhenTheyAreText)
{
    const std::string xml = "<movaraPatch><Properties/></movaraPatch>";
    EXPECT_NE (PatchXmlDocument::parseFileData (xml.data(), xml.size()), nullptr);

    const auto withBom = "\xef\xbb\xbf" + xml;
    EXPECT_NE (PatchXmlDocument::parseFileData (withBom.data(), withBom.size()), nullptr);

    juce::MemoryOutputStream utf16;
    // JUCE's writeShort writes little-endian, so this is a little-endian byte-order mark followed
    // by one 16-bit unit per character.
    utf16.writeShort ((short) 0xfeff);
    for (auto c : xml)
        utf16.writeShort ((short) c);
    const auto parsed = PatchXmlDocument::parseFileData (utf16.getData(), utf16.getDataSize());
    ASSERT_NE (parsed, nullptr);
    EXPECT_TRUE (parsed->hasTagName ("movaraPatch"));

    // Bytes that are no UTF-8, one of them a lead byte at the very end.
    for (const auto& bad : { xml + "\xf0", std::string ("<a>\xff\xfe\xfd</a>"), xml.substr (0, 10) + "\xc3" })
        EXPECT_EQ (PatchXmlDocument::parseFileData (bad.data(), bad.size()), nullptr);

    // Overlong forms and surrogates: JUCE's strings would copy more bytes than they sized for.
    for (const char* sequence : { "\xc1\xba", "\xc0\x80", "\xe0\x81\xba", "\xf0\x80\x81\xba", "\xed\xa0\x80", "\xf4\x90\x80\x80" })
    {
        // Each sequence is repeated 64 times inside an element, so any mis-sized copy would be
        // large.
        const auto bad = "<a>" + juce::String::repeatedString (sequence, 64).toStdString() + "</a>";
        EXPECT_EQ (PatchXmlDocument::parseFileData (bad.data(), bad.size()), nullptr) << sequence;
        // Only the 8-byte header of an empty block is kept; the bad text is appended and the
        // length word is rewritten to its size.
        const auto block = PatchXmlTestSupport::stateBlock ({});
        juce::MemoryBlock state (block.getData(), 8);
        state.append (bad.data(), bad.size());
        auto* words = static_cast<juce::uint32*> (state.getData());
        // swapIfBigEndian keeps the length word little-endian, the order in which stateBlock's
        // writeInt stored it.
        words[1] = juce::ByteOrder::swapIfBigEndian ((juce::uint32) bad.size());
        EXPECT_EQ (PatchXmlDocument::parseStateBlock (state.getData(), (int) state.getSize()), nullptr) << sequence;
    }
    // Well-formed multi-byte sequences must still be accepted, so the refusal above targets only
    // the invalid forms.
    const std::string good = "<a>\xc4\x9e\xe2\x82\xac\xf0\x9f\x8e\xb5\xef\xbf\xbf</a>";
    EXPECT_NE (PatchXmlDocument::parseFileData (good.data(), good.size()), nullptr);

    EXPECT_EQ (PatchXmlDocument::parseFileData (nullptr, 10), nullptr);
    EXPECT_EQ (PatchXmlDocument::parseFileData (xml.data(), 0), nullptr);
}
