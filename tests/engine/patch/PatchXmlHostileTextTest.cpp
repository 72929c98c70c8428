// Texts of a mebibyte (the largest preset file the editor reads; a host's state has no limit)
// made so that reading them piece by piece would search the rest of the text again for every
// piece. Each is refused or read, as JUCE reads it, in one pass: were either the guard or the
// parser behind it to rescan, these tests would take minutes instead of a fraction of a second.
#include "PatchXmlTestSupport.h"

#include "engine/patch/PatchXmlDocument.h"

#include <cstring>

using PatchXmlDocument::Refusal;

namespace
{
constexpr int mebibyte = 1 << 20;

// Enough copies of a piece to fill about a mebibyte.
juce::String filled (const char* piece)
{
    return juce::String::repeatedString (piece, mebibyte / (int) std::strlen (piece));
}

const juce::String presetHead = "<movaraPatch version=\"1.0\"><DeviceName>Pondrel TX5148</DeviceName>"
                                "<Properties deviceProductID=\"com.movara.PondrelTX5148\" deviceVersion=\"1.1.0\" presetVersion=\"1.0\">";
const juce::String levelValue = "<Value property=\"level\" type=\"number\">0.25000</Value>";
const juce::String presetBody = presetHead + levelValue + "</Properties></movaraPatch>";

void expectLoadsLevelQuarter (const juce::XmlElement* xml)
{
    PondrelTX5148AudioProcessor p;
    EXPECT_EQ (p.loadStateFromXml (xml, true), 1);
    EXPECT_FLOAT_EQ (p.levelParameter->get(), 0.25f);
}
} // namespace

TEST (PatchXmlHostileText, UnreadableMebibytesAreRefusedAtOnce)
{
    const struct
    {
        const char* name;
        juce::String text;
        Refusal refusal;
    } cases[] = {
        { "'&' without ';' in element text", "<a>" + filled ("&a"), Refusal::entityWithoutEnd },
        { "'&' without ';' in a preset, after its values",
          presetHead + levelValue + filled ("&a") + "</Properties></movaraPatch>", Refusal::entityWithoutEnd },
        { "'&' without ';' in an entity's text", "<r>&<b>" + filled ("&a") + ";</r>", Refusal::searchesPastTheEnd },
        { "comments begun in a tag after the text ran out", "<a b=\"&" + filled ("x<!--=\"") + "/>",
          Refusal::searchesPastTheEnd },
        { "instructions begun in a tag after the text ran out", "<a b=\"&" + filled ("x<?=\"") + "/>",
          Refusal::searchesPastTheEnd },
        { "a value of a mebibyte of references", "<movaraPatch note=\"" + filled ("&amp;") + "\"/>",
          Refusal::valueOfManyPieces },
        { "a value of references and text", presetHead + "<Value property=\"level\" note=\"" + filled ("x&#120;") + "\">1</Value>",
          Refusal::valueOfManyPieces },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (PatchXmlDocument::check (c.text), c.refusal);
        EXPECT_EQ (PatchXmlDocument::parse (c.text), nullptr);

        // The same through the host's state and a preset file's bytes.
        PondrelTX5148AudioProcessor p;
        PatchXmlTestSupport::setState (p, c.text);
        EXPECT_EQ (p.lastLoadedState, nullptr);
        const auto bytes = c.text.toStdString();
        EXPECT_EQ (PatchXmlDocument::parseFileData (bytes.data(), bytes.size()), nullptr);
    }

    // The fuzzing seed of these shapes, small.
    EXPECT_EQ (PatchXmlDocument::check (PatchXmlTestSupport::fixture ("rescanning-preset.mtxp").loadFileAsString()),
               Refusal::entityWithoutEnd);
}

TEST (PatchXmlHostileText, LargeTextsJuceReadsInOnePassAreReadAsJuceReadsThem)
{
    const struct
    {
        const char* name;
        juce::String text;
        bool isPreset; // the text is a preset setting the level to 0.25
    } cases[] = {
        { "'&' without ';' after a preset's root", presetBody + filled ("&a"), true },
        { "entity names ending at the last ';'", presetHead + "<Value property=\"level\" note=\"" + filled ("&a") + ";\">0.25</Value>" + "</Properties>" + filled ("&a") + ";</movaraPatch>",
          true },
        { "a mebibyte of references in element text", "<a>" + filled ("&amp;") + "</a>", false },
        { "a mebibyte of attributes", "<movaraPatch " + filled ("a=\"1\" ") + "/>", false },
        { "an attribute value of a mebibyte", "<a b=\"" + filled ("x") + "\"/>", false },
        { "'&' without ';' in an attribute value", "<a b=\"" + filled ("&a"), false },
        { "unclosed comments in element text", "<a>" + filled ("<!--"), false },
        { "unclosed CDATA sections", "<a>" + filled ("<![CDATA["), false },
        { "unclosed instructions before the root", filled ("<?"), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (PatchXmlDocument::check (c.text), Refusal::none);

        const auto xml = PatchXmlDocument::parse (c.text);
        const auto juceReads = juce::parseXML (c.text);
        ASSERT_EQ (xml != nullptr, juceReads != nullptr);
        if (xml != nullptr)
        {
            EXPECT_TRUE (xml->isEquivalentTo (juceReads.get(), false));
        }

        if (c.isPreset)
            expectLoadsLevelQuarter (xml.get());
    }
}

// Up to a limit, the texts that would be refused above in their mebibyte form keep the verdict
// and the reading that JUCE gives them.
TEST (PatchXmlHostileText, SmallFormsKeepJucesReading)
{
    const auto commentsInATag = [] (int count) {
        return "<a b=\"&" + juce::String::repeatedString ("x<!--=\"", count) + "/>";
    };
    const auto references = [] (int count) {
        return "<a b=\"" + juce::String::repeatedString ("&lt;", count) + "\"/>";
    };

    const struct
    {
        juce::String text;
        Refusal refusal;
    } cases[] = {
        { commentsInATag (16), Refusal::none },
        { commentsInATag (17), Refusal::searchesPastTheEnd },
        { references (1024), Refusal::none },
        { references (1025), Refusal::valueOfManyPieces },
        // References in separate values count separately.
        { "<a b=\"" + juce::String::repeatedString ("&lt;", 1000) + "\" c=\"" + juce::String::repeatedString ("&gt;", 1000) + "\"/>",
          Refusal::none },
        // A name without ';' in an entity's attribute ends that entity's text only.
        { "<r>&<a b=\"&/>;&<a b=\"&/>;</r>", Refusal::none },
        // In an entity's text JUCE reports such a name as unmatched, but the unknown entity
        // after it clears that report.
        { "<r>&<b>&x&y;&z;</r>", Refusal::none },
        { "<r>&<b>" + juce::String::repeatedString ("&x", 17) + ";&z;</r>", Refusal::none },
        { "<r>&<b>" + juce::String::repeatedString ("&x", 18) + ";&z;</r>", Refusal::searchesPastTheEnd },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text.substring (0, 60));
        EXPECT_EQ (PatchXmlDocument::check (c.text), c.refusal);

        const auto xml = PatchXmlDocument::parse (c.text);
        if (c.refusal != Refusal::none)
        {
            EXPECT_EQ (xml, nullptr);
            continue;
        }

        const auto juceReads = juce::parseXML (c.text);
        ASSERT_NE (xml, nullptr);
        ASSERT_NE (juceReads, nullptr);
        EXPECT_TRUE (xml->isEquivalentTo (juceReads.get(), false));
    }

    // What the first cases read: the attributes before and after the text ran out.
    const auto xml = PatchXmlDocument::parse (commentsInATag (2));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getNumAttributes(), 3);
    EXPECT_EQ (xml->getAttributeValue (0), juce::String ("&"));
    EXPECT_EQ (PatchXmlDocument::parse (references (1024))->getAttributeValue (0), juce::String::repeatedString ("<", 1024));
}

// A host's state may name a preset by a path of any length; the program's name is read from it
// in time linear in its length too.
TEST (PatchXmlHostileText, ProgramsAreNamedAfterPathsOfAMebibyte)
{
    const auto stateWithPath = [] (const juce::String& path) {
        return "<movaraPatch><Properties deviceProductID=\"com.movara.PondrelTX5148\" deviceVersion=\"1.1.0\" presetVersion=\"1.0\""
               " activePreset=\"0\"><Preset preset=\"0\" activeChannel=\"0\"><Channel channel=\"0\" presetPath=\""
               + path + "\"/></Preset></Properties></movaraPatch>";
    };

    const struct
    {
        const char* name;
        juce::String path;
        const char* programName;
    } cases[] = {
        { "folders", filled ("a/") + "Deep.mtxp", "Deep" },
        { "Windows folders", filled ("a\\") + "Deep.v2.mtxp", "Deep.v2" },
        { "an absolute path of steps up and down", "/" + filled ("a/../") + "Deep.mtxp", "Deep" },
        { "steps into the current folder", filled ("./") + "Deep", "Deep" },
        { "folders ending in '.'", filled ("a./") + "Deep.mtxp", "Deep" },
        { "a step up after deep folders", filled ("a/") + "Deep.mtxp/..", "a" },
        { "steps up past the root", filled ("../") + "Deep.mtxp", "Deep" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PondrelTX5148AudioProcessor p;
        PatchXmlTestSupport::setState (p, stateWithPath (c.path));
        ASSERT_EQ (p.programs[0].presetPath[0], c.path);
        EXPECT_EQ (p.getProgramName (0), juce::String (c.programName));
    }
}
