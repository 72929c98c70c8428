/*
 * Tests how the processor writes and reads its patch XML in three forms: the host state with all
 * twelve programs, the current program's two settings, and a preset file holding one setting's ten
 * values. The writer tests hold fresh output against fixtures byte for byte. The round-trip tests
 * feed that output back in. Table-driven cases pin the status codes of loadStateFromXml, how each
 * value's text is read, how isPresetDifferent tolerates rounding, and what a host state with
 * missing parts leaves behind. The string helpers build documents by hand, so a case can drop,
 * reorder or misspell any part.
 */
#include "PatchXmlTestSupport.h"

#include "engine/patch/PatchXmlDocument.h"

#include <functional>

using namespace PatchXmlTestSupport;

namespace
{
// Name and text go in unescaped, so callers pass only plain names and numbers.
juce::String value (const char* name, const char* text)
{
    return juce::String ("<Value property=\"") + name + "\" type=\"number\">" + text + "</Value>";
}

// Wraps already-built Value elements in one Channel, with the setting index and preset path as its
// two attributes.
juce::String channel (int index, const char* path, const juce::String& values)
{
    return "<Channel channel=\"" + juce::String (index) + "\" presetPath=\"" + path + "\">" + values + "</Channel>";
}

// The Properties attributes are inserted raw, so a case can reorder, drop or alter them; for
// example presetFile ("", ...) yields "<Properties >".
juce::String presetFile (const juce::String& propertiesAttributes, const juce::String& values)
{
    return "<movaraPatch version=\"1.0\"><DeviceName>Pondrel TX5148</DeviceName><Properties "
           + propertiesAttributes + ">" + values + "</Properties></movaraPatch>";
}

// The product ID comes first, as the reader requires; the "product not first" case gets status 2
// with the same three attributes reordered.
const juce::String ownProduct = "deviceProductID=\"com.movara.PondrelTX5148\" deviceVersion=\"1.1.0\" presetVersion=\"1.0\"";

// Values of a setting that survive the five decimals exactly; the choice is an index / 2.
void fillSetting (PondrelTX5148AudioProcessor& p, int program, int setting, int seed)
{
    // The switch alternates between 0 and 1; for example program 0, setting 0 and seed 3 give 3 %
    // 2 = 1.
    p.programs[program].values[setting][ParameterIndex::onBypass] = (float) ((program + setting + seed) % 2);
    // The choice takes an index of 0, 1 or 2, stored halved as 0, 0.5 or 1.0; for example program
    // 4 with seed 11 gives 15 % 3 = 0.
    p.programs[program].values[setting][ParameterIndex::equalizerType] = (float) ((program + seed) % 3) * 0.5f;
    // Indices 2 to 9 get k / 100000 with k from 0 to 100000, so each value has exactly five
    // decimals; for example program 0, setting 0, i = 2 and seed 3 give 2477, which is 0.02477.
    for (int i = 2; i < 10; ++i)
        p.programs[program].values[setting][i] = (float) (((program * 7 + setting * 13 + i * 1237 + seed) % 100001) / 100000.0);
}

// The value the reader gives back for a stored value: the choice index comes back divided by 2 + 1e-6.
float readBack (int index, float stored)
{
    // Doubling and rounding recovers the written index 0, 1 or 2, and the division mirrors the
    // reader; for example a stored 0.5 gives 1, read back as about 0.49999975. Other indices come
    // back unchanged.
    return index == 1 ? std::nearbyint (stored * 2.0f) / 2.000001f : stored;
}

std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
{
    // Every caller asserts the result is non-null before using it.
    return PatchXmlDocument::parse (text);
}
} // namespace

//==============================================================================
TEST (PatchXmlWriting, DefaultHostStateIsWrittenByteForByte)
{
    PondrelTX5148AudioProcessor p;
    juce::MemoryBlock block;
    p.getStateInformation (block);

    const auto expected = fixture ("default-host-state.xml").loadFileAsString();
    ASSERT_GT (expected.length(), 0);
    // The block is an 8-byte header, then the UTF-8 text, then one zero byte, so its size is the
    // text length plus 9.
    ASSERT_EQ (block.getSize(), (size_t) expected.getNumBytesAsUTF8() + 9);

    const auto* bytes = static_cast<const char*> (block.getData());
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes), 0x21324356u);
    // The second header word is the length of the XML text alone, without the trailing zero.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) expected.getNumBytesAsUTF8());
    EXPECT_EQ (std::string (bytes + 8, block.getSize() - 9), expected.toStdString());
    EXPECT_EQ (bytes[block.getSize() - 1], 0);
}

TEST (PatchXmlWriting, DefaultCurrentProgramStateIsWrittenByteForByte)
{
    PondrelTX5148AudioProcessor p;
    juce::MemoryBlock block;
    p.getCurrentProgramStateInformation (block);

    const auto expected = fixture ("default-current-program-state.xml").loadFileAsString().toStdString();
    // Only the text between the header and the trailing zero is compared here; the header words
    // are not checked.
    ASSERT_EQ (block.getSize(), expected.size() + 9);
    EXPECT_EQ (std::string (static_cast<const char*> (block.getData()) + 8, expected.size()), expected);
}

TEST (PatchXmlWriting, DefaultPresetFileIsWrittenByteForByte)
{
    PondrelTX5148AudioProcessor p;
    juce::MemoryBlock expected;
    ASSERT_TRUE (fixture ("default-preset.mtxp").loadFileAsData (expected));

    const auto text = presetFileText (p);
    EXPECT_EQ (text, expected.toString().toStdString());
    // rfind with a start position of 0 works as a starts-with test for the UTF-8 declaration
    // ending in CR LF.
    EXPECT_EQ (text.rfind ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n", 0), 0u);
}

TEST (PatchXmlWriting, HostStateNamesTheSelectionAndKeepsPathsAsStored)
{
    PondrelTX5148AudioProcessor p;
    p.programs[3].activeChannel = 1;
    p.programs[3].presetPath[1] = "Keys\\Soft.mtxp";
    p.setCurrentProgram (3);

    const auto xml = p.createStateXml (false);
    const auto* properties = xml->getChildByName ("Properties");
    ASSERT_NE (properties, nullptr);
    // activePreset sits at attribute position 3, after the three product attributes, and names the
    // current program.
    EXPECT_EQ (properties->getAttributeName (3), juce::String ("activePreset"));
    EXPECT_EQ (properties->getAttributeValue (3), juce::String ("3"));
    // There is one Preset element per program, all twelve, in program order.
    ASSERT_EQ (properties->getNumChildElements(), 12);

    const auto* preset = properties->getChildElement (3);
    EXPECT_EQ (preset->getAttributeName (0), juce::String ("preset"));
    EXPECT_EQ (preset->getAttributeValue (0), juce::String ("3"));
    EXPECT_EQ (preset->getAttributeName (1), juce::String ("activeChannel"));
    EXPECT_EQ (preset->getAttributeValue (1), juce::String ("1"));
    // Child 1 is setting B's Channel and attribute 1 is its path, written as stored, backslash
    // included.
    EXPECT_EQ (preset->getChildElement (1)->getAttributeValue (1), juce::String ("Keys\\Soft.mtxp"));

    const auto current = p.createCurrentProgramXml();
    // The current-program document puts activeChannel at position 3, where the host state has
    // activePreset.
    EXPECT_EQ (current->getChildByName ("Properties")->getAttributeName (3), juce::String ("activeChannel"));
    EXPECT_EQ (current->getChildByName ("Properties")->getAttributeValue (3), juce::String ("1"));
}

//==============================================================================
TEST (PatchXmlRoundTrip, HostStateRestoresEveryProgramAndSetting)
{
    PondrelTX5148AudioProcessor saved;
    // Every program gets distinct values and alternating active settings. The paths carry & and <,
    // so XML escaping has to survive the round trip.
    for (int prog = 0; prog < 12; ++prog)
    {
        saved.programs[prog].activeChannel = prog % 2;
        for (int set = 0; set < 2; ++set)
        {
            fillSetting (saved, prog, set, 3);
            saved.programs[prog].presetPath[set] = "Folder " + juce::String (prog) + "/Preset " + juce::String (set) + " & <more>.mtxp";
        }
    }
    saved.setCurrentProgram (7);

    juce::MemoryBlock block;
    saved.getStateInformation (block);

    PondrelTX5148AudioProcessor restored;
    // The state is restored into a processor that has already been prepared for playback.
    restored.prepareToPlay (44100.0, 128);
    restored.setStateInformation (block.getData(), (int) block.getSize());

    EXPECT_EQ (restored.getCurrentProgram(), 7);
    for (int prog = 0; prog < 12; ++prog)
    {
        EXPECT_EQ (restored.programs[prog].activeChannel, saved.programs[prog].activeChannel);
        for (int set = 0; set < 2; ++set)
        {
            EXPECT_EQ (restored.programs[prog].presetPath[set], saved.programs[prog].presetPath[set]);
            // Values are compared exactly against readBack, since only the choice index changes
            // when it is read.
            for (int i = 0; i < 10; ++i)
                EXPECT_EQ (restored.programs[prog].values[set][i], readBack (i, saved.programs[prog].values[set][i]))
                    << "program " << prog << " setting " << set << " value " << i;
        }
    }
    // The live parameters reflect the current program's active setting on both sides.
    for (int i = 0; i < 10; ++i)
        EXPECT_FLOAT_EQ (restored.getParameters()[i]->getValue(), saved.getParameters()[i]->getValue());
    // The name is the active setting's file name without folder or extension: program 7 is on
    // setting B, whose path "Folder 7/Preset 1 & <more>.mtxp" gives "Preset 1 & <more>".
    EXPECT_EQ (restored.getProgramName (7), juce::String ("Preset 1 & <more>"));
    // After a load, live updates are on again and the processor is not left suspended.
    EXPECT_TRUE (restored.liveUpdates);
    EXPECT_FALSE (restored.isSuspended());

    // What was restored is written again exactly as it was read.
    juce::MemoryBlock again;
    restored.getStateInformation (again);
    // The readBack values write out to the same text, so a second save matches the first block
    // byte for byte.
    EXPECT_TRUE (again == block);
}

TEST (PatchXmlRoundTrip, CurrentProgramStateRestoresTheCurrentProgram)
{
    PondrelTX5148AudioProcessor saved;
    saved.programs[4].activeChannel = 1;
    fillSetting (saved, 4, 0, 11);
    fillSetting (saved, 4, 1, 12);
    saved.programs[4].presetPath[0] = "A.mtxp";
    saved.programs[4].presetPath[1] = "Sub/B.mtxp";
    saved.setCurrentProgram (4);

    juce::MemoryBlock block;
    saved.getCurrentProgramStateInformation (block);

    PondrelTX5148AudioProcessor restored;
    // The target is program 9, so the check below shows the block lands in the current program
    // rather than in the program it was saved from.
    restored.setCurrentProgram (9);
    // The flags are cleared first, so any flag found set afterwards was set by the load.
    clearFlags (restored);
    restored.setCurrentProgramStateInformation (block.getData(), (int) block.getSize());

    EXPECT_EQ (restored.getCurrentProgram(), 9);
    EXPECT_EQ (restored.programs[9].activeChannel, 1);
    EXPECT_EQ (restored.programs[9].presetPath[1], juce::String ("Sub/B.mtxp"));
    for (int set = 0; set < 2; ++set)
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ (restored.programs[9].values[set][i], readBack (i, saved.programs[4].values[set][i]));
    for (int i = 0; i < 10; ++i)
        EXPECT_FLOAT_EQ (restored.getParameters()[i]->getValue(), saved.getParameters()[i]->getValue());
    EXPECT_TRUE (restored.valuesChanged && restored.channelChanged && restored.presetChanged);
    // Program 4 is untouched and keeps its default path.
    EXPECT_EQ (restored.programs[4].presetPath[1], juce::String ("Init.mtxp"));
    ASSERT_NE (restored.lastLoadedState, nullptr);
    EXPECT_TRUE (restored.lastLoadedState->hasTagName ("movaraPatch"));
}

TEST (PatchXmlRoundTrip, PresetFileSavedAndLoadedAgain)
{
    PondrelTX5148AudioProcessor saved;
    saved.programs[0].activeChannel = 1;
    // The values cover both ends, a value that rounds at the fifth decimal, and the smallest
    // five-decimal steps. Indices 0 and 1 are the switch and the choice.
    const float values[10] = { 0.0f, 1.0f, 0.123456f, 0.0f, 1.0f, 0.33333f, 0.5f, 0.99999f, 0.00001f, 0.7f };
    for (int i = 0; i < 10; ++i)
        saved.programs[0].values[1][i] = values[i];
    saved.setCurrentProgram (0);

    const auto xml = parse (juce::String (presetFileText (saved)));
    ASSERT_NE (xml, nullptr);
    // A document freshly written from the processor does not count as different from it.
    EXPECT_FALSE (saved.isPresetDifferent (xml.get()));

    PondrelTX5148AudioProcessor loaded;
    loaded.prepareToPlay (48000.0, 512);
    loaded.setCurrentPresetPath ("Mine.mtxp");
    // Status 1 means the product matched and the values were applied to the active setting.
    EXPECT_EQ (loaded.loadStateFromXml (xml.get(), true), 1);

    EXPECT_FALSE (loaded.onBypassParameter->get());
    // The stored 1.0 for the choice is written as index 2.
    EXPECT_EQ (loaded.equalizerTypeParameter->getIndex(), 2);
    for (int i = 2; i < 10; ++i)
        EXPECT_NEAR (loaded.getStoredValue (i), values[i], 0.000005f) << i;
    EXPECT_FALSE (loaded.isPresetDifferent (xml.get()));
    // The preset path is the editor's to set; the other setting is untouched.
    EXPECT_EQ (loaded.getCurrentPresetPath(), juce::String ("Mine.mtxp"));
    // The load went into setting A, the loaded processor's active one, so setting B keeps 0.5.
    EXPECT_FLOAT_EQ (loaded.programs[0].values[1][ParameterIndex::freqLevel1], 0.5f);
    EXPECT_TRUE (loaded.liveUpdates);
    EXPECT_FALSE (loaded.isSuspended());
}

//==============================================================================
TEST (PatchXmlPresetLoad, StatusTellsWhatHappened)
{
    // Each case names the status loadStateFromXml must return, and whether the 0.25 reaches
    // freqLevel1.
    const struct
    {
        const char* name;
        juce::String xml;
        int status;
        bool applied;
    } cases[] = {
        { "another root", "<somethingElse><Properties " + ownProduct + ">" + value ("freqLevel1", "0.25") + "</Properties></somethingElse>", 0, false },
        { "no Properties", "<movaraPatch><DeviceName>Pondrel TX5148</DeviceName></movaraPatch>", 0, false },
        { "another product", presetFile ("deviceProductID=\"com.movara.Other\" deviceVersion=\"1.1.0\" presetVersion=\"1.0\"", value ("freqLevel1", "0.25")), 2, false },
        { "product not first", presetFile ("deviceVersion=\"1.1.0\" deviceProductID=\"com.movara.PondrelTX5148\" presetVersion=\"1.0\"", value ("freqLevel1", "0.25")), 2, false },
        { "no attributes", presetFile ("", value ("freqLevel1", "0.25")), 2, false },
        { "product in other case", presetFile ("deviceProductID=\"com.movara.pondreltx5148\"", value ("freqLevel1", "0.25")), 2, false },
        { "version 1.0", presetFile (ownProduct, value ("freqLevel1", "0.25")), 1, true },
        { "no version", presetFile ("deviceProductID=\"com.movara.PondrelTX5148\" deviceVersion=\"1.1.0\"", value ("freqLevel1", "0.25")), 1, true },
        { "older version", presetFile ("deviceProductID=\"com.movara.PondrelTX5148\" deviceVersion=\"1.1.0\" presetVersion=\"0.9\"", value ("freqLevel1", "0.25")), 1, true },
        { "newer version 1.1", presetFile ("deviceProductID=\"com.movara.PondrelTX5148\" deviceVersion=\"1.1.0\" presetVersion=\"1.1\"", value ("freqLevel1", "0.25")), 4, true },
        { "newer version 2", presetFile ("deviceProductID=\"com.movara.PondrelTX5148\" deviceVersion=\"9.0.0\" presetVersion=\"2\"", value ("freqLevel1", "0.25")), 4, true },
        { "version not a number", presetFile ("deviceProductID=\"com.movara.PondrelTX5148\" deviceVersion=\"1.1.0\" presetVersion=\"inf\"", value ("freqLevel1", "0.25")), 1, true },
        { "tags in other case", "<MOVARAPATCH><properties " + ownProduct + ">" + value ("freqLevel1", "0.25") + "</properties></MOVARAPATCH>", 1, true },
        { "second Properties ignored", "<movaraPatch><Properties " + ownProduct + ">" + value ("freqLevel1", "0.25") + "</Properties><Properties>" + value ("freqLevel1", "0.75") + "</Properties></movaraPatch>", 1, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PondrelTX5148AudioProcessor p;
        const auto xml = parse (c.xml);
        ASSERT_NE (xml, nullptr);
        const auto before = Snapshot::of (p);

        // Status 0 means no movaraPatch root or no Properties element. Status 2 means the first
        // attribute is not the exact product ID, letter case included. Status 1 means applied.
        // Status 4 means applied from a newer presetVersion; "inf" does not count as newer.
        EXPECT_EQ (p.loadStateFromXml (xml.get(), true), c.status);

        // Tag names are matched without regard to letter case, and only the first Properties
        // element is read.
        if (c.applied)
        {
            EXPECT_FLOAT_EQ (p.freqLevel1Parameter->get(), 0.25f);
            EXPECT_FLOAT_EQ (p.getStoredValue (ParameterIndex::freqLevel1), 0.25f);
        }
        else
        {
            // When nothing is applied, the whole processor is compared with a snapshot taken
            // before the call.
            EXPECT_TRUE (Snapshot::of (p) == before);
        }
    }

    PondrelTX5148AudioProcessor p;
    // A null document returns 0 in both preset and host-state mode.
    EXPECT_EQ (p.loadStateFromXml (nullptr, true), 0);
    EXPECT_EQ (p.loadStateFromXml (nullptr, false), 0);
}

TEST (PatchXmlPresetLoad, ValuesAreMatchedByNameAndReadByTheirRules)
{
    // Each case loads one preset file and reads back the live parameter at index, to within 1e-6.
    const struct
    {
        const char* name;
        juce::String values;
        int index;
        float expected;
    } cases[] = {
        { "switch true", "<Value property=\"onBypass\">true</Value>", 0, 1.0f },
        { "switch padded", "<Value property=\"onBypass\"> true </Value>", 0, 1.0f },
        { "switch capitalised", "<Value property=\"onBypass\">True</Value>", 0, 0.0f },
        { "switch as digit", "<Value property=\"onBypass\">1</Value>", 0, 0.0f },
        { "switch without text", "<Value property=\"onBypass\"/>", 0, 0.0f },
        { "choice 2", value ("equalizerType", "2"), 1, 1.0f },
        { "choice 1", value ("equalizerType", "1"), 1, 0.5f },
        { "band without text", "<Value property=\"freqLevel4\" type=\"number\"/>", 5, 0.0f },
        { "name not first", "<Value type=\"number\" property=\"freqLevel4\">0.1</Value>", 5, 0.5f },
        { "name in other case", value ("FreqLevel4", "0.1"), 5, 0.5f },
        { "any tag counts", "<Whatever property=\"freqLevel4\">0.1</Whatever>", 5, 0.1f },
        { "later one wins", value ("level", "0.2") + value ("level", "0.3"), 9, 0.3f },
        { "text in pieces", "<Value property=\"level\">0.<!-- c -->75</Value>", 9, 0.75f },
        { "absent keeps value", value ("freqLevel1", "0.2"), 9, 0.5f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PondrelTX5148AudioProcessor p;
        const auto xml = parse (presetFile (ownProduct, c.values));
        ASSERT_NE (xml, nullptr);
        ASSERT_EQ (p.loadStateFromXml (xml.get(), true), 1);
        // The cases show the rules. A switch is on only for "true", padding trimmed; "True" or "1"
        // turn it off. A choice index is halved. The name must be the first attribute and match
        // exactly, or the default 0.5 stays. Any tag name counts, the last duplicate wins, and
        // text split by a comment is joined.
        EXPECT_NEAR (p.getParameters()[c.index]->getValue(), c.expected, 0.000001f);
    }
}

TEST (PatchXmlPresetLoad, DifferenceIsJudgedWithinTheRoundingOfFiveDecimals)
{
    PondrelTX5148AudioProcessor p;
    // The current value has six decimals and gets written as 0.12346, so the cases below probe the
    // rounding band around it.
    p.setParameterNotifyingHost (ParameterIndex::freqLevel1, 0.123456f);
    // A stored 0.5 is choice index 1, which is why the "same values" case writes equalizerType as
    // "1".
    p.setParameterNotifyingHost (ParameterIndex::equalizerType, 0.5f);

    const struct
    {
        const char* name;
        juce::String xml;
        bool different;
    } cases[] = {
        { "same values", presetFile (ownProduct, value ("freqLevel1", "0.12346") + value ("equalizerType", "1")), false },
        { "rounded the other way", presetFile (ownProduct, value ("freqLevel1", "0.12345")), false },
        { "0.00002 apart", presetFile (ownProduct, value ("freqLevel1", "0.12348")), true },
        { "other choice", presetFile (ownProduct, value ("equalizerType", "2")), true },
        { "switch off in the file", presetFile (ownProduct, "<Value property=\"onBypass\">false</Value>"), true },
        { "only unknown names", presetFile (ownProduct, value ("drive", "0.9")), false },
        { "no values", presetFile (ownProduct, ""), false },
        { "another product", presetFile ("deviceProductID=\"x\"", value ("freqLevel2", "0.5")), false },
        { "not a number", presetFile (ownProduct, value ("freqLevel1", "nan")), false },
        { "another root", "<other><Properties>" + value ("freqLevel1", "0.9") + "</Properties></other>", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto xml = parse (c.xml);
        ASSERT_NE (xml, nullptr);
        // A file counts as different only when a known value lies outside the rounding. Unknown
        // names, empty Properties, another product, non-numbers and another root all count as the
        // same.
        EXPECT_EQ (p.isPresetDifferent (xml.get()), c.different);
    }
    EXPECT_FALSE (p.isPresetDifferent (nullptr));
}

//==============================================================================
namespace
{
// A host state where program 0 is stored with setting B and program 2 with distinct values.
juce::String hostState (const juce::String& propertiesAttributes, const juce::String& presets)
{
    return "<movaraPatch version=\"1.0\"><DeviceName>Pondrel TX5148</DeviceName><Properties "
           + propertiesAttributes + ">" + presets + "</Properties></movaraPatch>";
}

// The attributes go in raw after preset, so a case can leave out activeChannel entirely.
juce::String presetElement (int index, const juce::String& attributes, const juce::String& channels)
{
    return "<Preset preset=\"" + juce::String (index) + "\" " + attributes + ">" + channels + "</Preset>";
}

// check runs against the processor after the load has returned.
struct MissingAttributeCase
{
    const char* name;
    juce::String xml;
    std::function<void (PondrelTX5148AudioProcessor&)> check;
};
} // namespace

TEST (PatchXmlHostStateLoad, MissingPartsReadAsEmptyOrZero)
{
    // Setting A's level is 0.1 and setting B's is 0.2, so the live level shows which setting was
    // selected.
    const auto twoChannels = channel (0, "A.mtxp", value ("level", "0.1")) + channel (1, "B.mtxp", value ("level", "0.2"));

    const MissingAttributeCase cases[] = {
        { "no Properties: program 0, setting A; programs kept",
          "<movaraPatch><DeviceName/></movaraPatch>",
          [] (auto& p) {
              EXPECT_EQ (p.getCurrentProgram(), 0);
              EXPECT_EQ (p.programs[0].activeChannel, 0);
              EXPECT_EQ (p.programs[0].presetPath[1], juce::String ("Kept.mtxp"));
              EXPECT_FLOAT_EQ (p.programs[6].values[1][ParameterIndex::freqLevel2], 0.3f);
          } },
        { "no activePreset: selects by position 0",
          hostState ("deviceProductID=\"x\" deviceVersion=\"1\" presetVersion=\"1\"",
                     presetElement (0, "activeChannel=\"1\"", twoChannels) + presetElement (1, "activeChannel=\"0\"", twoChannels)),
          [] (auto& p) {
              EXPECT_EQ (p.getCurrentProgram(), 0);
              EXPECT_EQ (p.programs[0].activeChannel, 1);
              EXPECT_FLOAT_EQ (p.levelParameter->get(), 0.2f);
          } },
        { "no activeChannel on a Preset: setting A",
          hostState (ownProduct + " activePreset=\"1\"",
                     presetElement (0, "", twoChannels) + "<Preset preset=\"1\">" + twoChannels + "</Preset>"),
          [] (auto& p) {
              EXPECT_EQ (p.getCurrentProgram(), 1);
              EXPECT_EQ (p.programs[1].activeChannel, 0);
              EXPECT_FLOAT_EQ (p.levelParameter->get(), 0.1f);
          } },
        { "no presetPath on a Channel: empty path",
          hostState (ownProduct + " activePreset=\"0\"",
                     presetElement (0, "activeChannel=\"0\"", "<Channel channel=\"0\">" + value ("level", "0.1") + "</Channel>")),
          [] (auto& p) {
              EXPECT_EQ (p.programs[0].presetPath[0], juce::String());
              EXPECT_EQ (p.programs[0].presetPath[1], juce::String ("Kept.mtxp"));
              EXPECT_EQ (p.getProgramName (0), juce::String ("PondrelTX5148"));
          } },
        { "no name on a Value: skipped",
          hostState (ownProduct + " activePreset=\"0\"",
                     presetElement (0, "activeChannel=\"0\"", channel (0, "A.mtxp", "<Value>0.9</Value>"))),
          [] (auto& p) {
              for (int i = 0; i < 10; ++i)
                  EXPECT_FLOAT_EQ (p.programs[0].values[0][i], p.getDefaultNormalisedValue (i));
          } },
        { "no text on a Value: 0, the switch off",
          hostState (ownProduct + " activePreset=\"0\"",
                     presetElement (0, "activeChannel=\"0\"", channel (0, "A.mtxp", "<Value property=\"onBypass\"/><Value property=\"level\"/>"))),
          [] (auto& p) {
              EXPECT_FALSE (p.onBypassParameter->get());
              EXPECT_FLOAT_EQ (p.levelParameter->get(), 0.0f);
          } },
        { "a Value missing: the stored value stays",
          hostState (ownProduct + " activePreset=\"6\"",
                     juce::String::repeatedString (presetElement (0, "activeChannel=\"1\"", twoChannels), 7)),
          [] (auto& p) {
              // All seven Preset elements carry preset="0", yet activePreset 6 reaches the
              // seventh, so elements are taken by position.
              EXPECT_EQ (p.getCurrentProgram(), 6);
              EXPECT_FLOAT_EQ (p.programs[6].values[1][ParameterIndex::level], 0.2f);
              // freqLevel2 is absent from the file, so the 0.3 set before the load stays.
              EXPECT_FLOAT_EQ (p.programs[6].values[1][ParameterIndex::freqLevel2], 0.3f);
              EXPECT_FLOAT_EQ (p.freqLevel2Parameter->get(), 0.3f);
          } },
        { "selection names no Preset: program 0, setting A",
          hostState (ownProduct + " activePreset=\"5\"",
                     presetElement (0, "activeChannel=\"1\"", twoChannels) + presetElement (1, "activeChannel=\"1\"", twoChannels)),
          [] (auto& p) {
              // An activePreset beyond the elements present falls back to program 0 on setting A,
              // while program 1 still loads its own selection.
              EXPECT_EQ (p.getCurrentProgram(), 0);
              EXPECT_EQ (p.programs[0].activeChannel, 0);
              EXPECT_EQ (p.programs[1].activeChannel, 1);
              EXPECT_FLOAT_EQ (p.levelParameter->get(), 0.1f);
          } },
        { "another product's movaraPatch loads like our own",
          hostState ("deviceProductID=\"com.movara.Other\" deviceVersion=\"9\" presetVersion=\"9\" activePreset=\"0\"",
                     presetElement (0, "activeChannel=\"1\"", twoChannels)),
          [] (auto& p) {
              // The host-state load does not check the product ID.
              EXPECT_EQ (p.programs[0].activeChannel, 1);
              EXPECT_FLOAT_EQ (p.levelParameter->get(), 0.2f);
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PondrelTX5148AudioProcessor p;
        // This setup puts program 0 on setting B with a kept path, marks program 6, and selects
        // program 3, so each case can show what the load resets and what it keeps.
        p.programs[0].activeChannel = 1;
        p.programs[0].presetPath[1] = "Kept.mtxp";
        p.programs[6].values[1][ParameterIndex::freqLevel2] = 0.3f;
        p.setCurrentProgram (3);

        const auto xml = parse (c.xml);
        ASSERT_NE (xml, nullptr);
        // Host-state mode returns 5 for every one of these documents, even one without Properties.
        EXPECT_EQ (p.loadStateFromXml (xml.get(), false), 5);
        c.check (p);
        expectSane (p);
    }
}

TEST (PatchXmlHostStateLoad, AnotherRootChangesNothing)
{
    PondrelTX5148AudioProcessor p;
    p.setCurrentProgram (2);
    clearFlags (p);
    const auto before = Snapshot::of (p);

    setState (p, "<presets><Properties activePreset=\"4\"/></presets>");

    // A foreign root changes nothing and sets no flag, yet it is still kept as the last loaded
    // state.
    EXPECT_TRUE (Snapshot::of (p) == before);
    EXPECT_FALSE (p.valuesChanged || p.presetChanged || p.channelChanged);
    ASSERT_NE (p.lastLoadedState, nullptr);
    EXPECT_TRUE (p.lastLoadedState->hasTagName ("presets"));
}

TEST (PatchXmlHostStateLoad, CurrentProgramStateReadsSettingsInOrder)
{
    PondrelTX5148AudioProcessor p;
    p.setCurrentProgram (1);

    // Settings are counted over all Properties together, and the last Properties' fourth
    // attribute selects the setting; a missing one selects A.
    setCurrentProgramState (p, "<movaraPatch><Properties a=\"\" b=\"\" c=\"\" activeChannel=\"1\">"
                                   + channel (0, "First.mtxp", value ("level", "0.1"))
                                   + "</Properties><Properties>"
                                   + channel (1, "Second.mtxp", value ("level", "0.2"))
                                   + channel (2, "Third.mtxp", value ("level", "0.3"))
                                   + "</Properties></movaraPatch>");

    // The last Properties has no fourth attribute, so setting A is selected. Channels are counted
    // across both Properties: First goes to A, Second to B, and Third is beyond the two settings.
    EXPECT_EQ (p.programs[1].activeChannel, 0);
    EXPECT_EQ (p.programs[1].presetPath[0], juce::String ("First.mtxp"));
    EXPECT_EQ (p.programs[1].presetPath[1], juce::String ("Second.mtxp"));
    EXPECT_FLOAT_EQ (p.programs[1].values[1][ParameterIndex::level], 0.2f);
    // The live level comes from setting A, the selected one.
    EXPECT_FLOAT_EQ (p.levelParameter->get(), 0.1f);
    expectSane (p);

    // Another root: nothing changes.
    const auto before = Snapshot::of (p);
    // Its foreign root leaves the program as it was, even with a Channel inside.
    setCurrentProgramState (p, "<other><Properties><Channel a=\"\" presetPath=\"X\"/></Properties></other>");
    EXPECT_TRUE (Snapshot::of (p) == before);
}

TEST (PatchXmlHostStateLoad, LastLoadedStateFollowsEveryBlock)
{
    PondrelTX5148AudioProcessor p;
    setState (p, hostState (ownProduct + " activePreset=\"0\"", ""));
    ASSERT_NE (p.lastLoadedState, nullptr);
    EXPECT_TRUE (p.lastLoadedState->hasTagName ("movaraPatch"));

    // Loading a current-program block also replaces the kept document, even when the root is
    // foreign.
    setCurrentProgramState (p, "<other/>");
    ASSERT_NE (p.lastLoadedState, nullptr);
    EXPECT_TRUE (p.lastLoadedState->hasTagName ("other"));

    // An empty block clears the kept document.
    p.setStateInformation (nullptr, 0);
    EXPECT_EQ (p.lastLoadedState, nullptr);
}
