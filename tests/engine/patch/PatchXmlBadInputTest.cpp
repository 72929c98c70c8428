/*
 * Feeds random, mangled, truncated, empty, huge and out-of-range patch states to
 * PondrelTX5148AudioProcessor, then checks with expectSane that it is left in order and is not
 * suspended. feedEverywhere passes each input to setStateInformation and
 * setCurrentProgramStateInformation. It also parses the input with PatchXmlDocument::parse and
 * hands the result, null when refused, to loadStateFromXml and isPresetDifferent. The other tests
 * build states as text and load them through setState and setCurrentProgramState. They then
 * compare programs, parameters and the lastLoadedState pointer with what the text held.
 */
#include "PatchXmlTestSupport.h"

#include "engine/patch/PatchXmlDocument.h"

using namespace PatchXmlTestSupport;

namespace
{
// Spliced into each built Properties element, so the state names this plug-in's product and
// versions.
const juce::String ownProduct = "deviceProductID=\"com.movara.PondrelTX5148\" deviceVersion=\"1.1.0\" presetVersion=\"1.0\"";

// The three values all take the same text, so one number is tried as a number, a boolean and an
// equalizer type at once. activePreset and activeChannel go into the attributes; channel 1 has a
// path but no values.
juce::String hostStateWith (const juce::String& activePreset, const juce::String& activeChannel, const juce::String& level)
{
    return "<movaraPatch><Properties " + ownProduct + " activePreset=\"" + activePreset + "\">"
                                                                                          "<Preset preset=\"0\" activeChannel=\""
           + activeChannel + "\"><Channel channel=\"0\" presetPath=\"A.mtxp\">"
                             "<Value property=\"level\" type=\"number\">"
           + level + "</Value>"
                     "<Value property=\"onBypass\" type=\"boolean\">"
           + level + "</Value>"
                     "<Value property=\"equalizerType\" type=\"number\">"
           + level + "</Value>"
                     "</Channel><Channel channel=\"1\" presetPath=\"B.mtxp\"/></Preset></Properties></movaraPatch>";
}

// Feeds the same bytes to every reader that takes them from outside.
void feedEverywhere (PondrelTX5148AudioProcessor& p, const void* data, int size)
{
    p.setStateInformation (data, size);
    p.setCurrentProgramStateInformation (data, size);

    // As a file's bytes would reach the preset loader: decoded only when they are UTF-8.
    juce::MemoryBlock terminated (data, (size_t) size);
    // The input carries no terminating zero, so one is added before the bytes are read as a C
    // string. isValidString is still bounded by the original size.
    terminated.append ("", 1);
    const auto* utf8 = static_cast<const char*> (terminated.getData());
    // Bytes that are not valid UTF-8 become an empty string, which parse then has to handle.
    const auto text = juce::CharPointer_UTF8::isValidString (utf8, size) ? juce::String (juce::CharPointer_UTF8 (utf8))
                                                                         : juce::String();
    const auto xml = PatchXmlDocument::parse (text);
    // xml is null whenever parse refused the text, so both calls also get a null document.
    p.loadStateFromXml (xml.get(), true);
    p.isPresetDifferent (xml.get());
}
} // namespace

// A fixed seed makes each round repeatable. Each round uses between 1 and 2000 bytes, since
// nextInt (2000) + 1 never gives zero.
TEST (PatchXmlBadInput, RandomBytesAreRefusedOrReadSafely)
{
    PondrelTX5148AudioProcessor p;
    p.prepareToPlay (48000.0, 64);
    juce::Random random (5148);

    for (int round = 0; round < 300; ++round)
    {
        juce::MemoryBlock bytes ((size_t) random.nextInt (2000) + 1);
        random.fillBitsRandomly (bytes.getData(), bytes.getSize());

        // Half of the rounds carry a valid header, so the bytes reach the XML parser.
        if (round % 2 == 0 && bytes.getSize() > 8)
        {
            auto* words = static_cast<juce::uint32*> (bytes.getData());
            words[0] = juce::ByteOrder::swapIfBigEndian ((juce::uint32) 0x21324356);
            // The second word is random, below 3000.
            words[1] = juce::ByteOrder::swapIfBigEndian ((juce::uint32) random.nextInt (3000));
        }

        feedEverywhere (p, bytes.getData(), (int) bytes.getSize());
    }

    expectSane (p);
    EXPECT_FALSE (p.isSuspended());
}

// Mangles a real default state with 1 to 29 random edits per round, since nextInt ({ 1, 30 })
// excludes 30.
TEST (PatchXmlBadInput, MangledStatesAreReadSafely)
{
    PondrelTX5148AudioProcessor source;
    const auto original = source.createStateXml (false)->toString();
    // The characters a replaced character is drawn from: XML punctuation, digits and letters found
    // in states.
    const juce::String alphabet ("<>/=\"' \tabc019.-+eEPVCn&;!?[]");

    PondrelTX5148AudioProcessor p;
    p.prepareToPlay (44100.0, 32);
    juce::Random random (8);

    for (int round = 0; round < 200; ++round)
    {
        auto text = original;
        for (int edits = random.nextInt ({ 1, 30 }); --edits >= 0;)
        {
            const auto at = random.nextInt (text.length());
            const auto span = random.nextInt (40);
            switch (random.nextInt (3))
            {
                case 0:
                    text = text.replaceSection (at, 1, juce::String::charToString (alphabet[random.nextInt (alphabet.length())]));
                    break;
                case 1:
                    // Deletes up to 39 characters at the position.
                    text = text.replaceSection (at, span, {});
                    break;
                default:
                    // Inserts a copy of the next up-to-39 characters at the same place,
                    // duplicating them.
                    text = text.replaceSection (at, 0, text.substring (at, at + span));
                    break;
            }
        }

        // Each mangled text is fed twice: wrapped by stateBlock, and as its raw UTF-8 bytes.
        const auto block = stateBlock (text);
        feedEverywhere (p, block.getData(), (int) block.getSize());
        feedEverywhere (p, text.toRawUTF8(), (int) text.getNumBytesAsUTF8());
    }

    expectSane (p);
    EXPECT_FALSE (p.isSuspended());
}

TEST (PatchXmlBadInput, TruncatedStatesLoadSafely)
{
    PondrelTX5148AudioProcessor saved;
    for (int i = 0; i < 12; ++i)
        saved.programs[i].values[0][ParameterIndex::level] = 0.25f;
    juce::MemoryBlock block;
    saved.getStateInformation (block);

    int loaded = 0;
    // Cuts at 0, 97, 194 and onward, all below the full size, so the complete state is never
    // loaded.
    for (size_t length = 0; length < block.getSize(); length += 97)
    {
        SCOPED_TRACE (length);
        PondrelTX5148AudioProcessor p;
        p.setCurrentProgram (4);
        p.setStateInformation (block.getData(), (int) length);

        // JUCE's parser accepts some cut documents (one cut right after "</" closes every
        // open element); what they hold is read, the rest keeps its contents.
        if (p.lastLoadedState != nullptr)
        {
            ++loaded;
            // A program's level is either the 0.25 read from the cut text or the 0.5 this check
            // accepts as kept.
            for (int i = 0; i < 12; ++i)
                EXPECT_TRUE (p.programs[i].values[0][ParameterIndex::level] == 0.25f || p.programs[i].values[0][ParameterIndex::level] == 0.5f);
        }
        else
        {
            // A refused state leaves the program chosen before the load.
            EXPECT_EQ (p.getCurrentProgram(), 4);
        }
        expectSane (p);
        EXPECT_FALSE (p.isSuspended());
    }
    // Fewer than twenty of the cuts may be accepted.
    EXPECT_LT (loaded, 20);
}

TEST (PatchXmlBadInput, EmptyBlocksLeaveEverythingAsItWas)
{
    PondrelTX5148AudioProcessor p;
    p.setCurrentProgram (6);
    // Flags are cleared first, so any flag seen afterwards can only come from the calls below.
    clearFlags (p);
    const auto before = Snapshot::of (p);
    const char nothing[1] = {};

    p.setStateInformation (nullptr, 0);
    p.setStateInformation (nothing, 0);
    // A negative size must be treated like zero.
    p.setStateInformation (nothing, -5);
    p.setCurrentProgramStateInformation (nullptr, 0);
    setState (p, "");
    setState (p, "   ");

    // Nothing may change: not the contents, the flags, or the stored state.
    EXPECT_TRUE (Snapshot::of (p) == before);
    EXPECT_FALSE (p.valuesChanged || p.presetChanged || p.channelChanged);
    EXPECT_EQ (p.lastLoadedState, nullptr);
}

TEST (PatchXmlBadInput, LargeStatesLoadWithoutHarm)
{
    // Ten megabytes of values that name no parameter, around one that does.
    const auto filler = juce::String::repeatedString ("<Value property=\"unknown\" type=\"number\">0.1</Value>", 200000);
    // Each filler element is 51 bytes, and 51 × 200000 is 10.2 million, so the assertion confirms
    // the claim above.
    ASSERT_GT (filler.getNumBytesAsUTF8(), (size_t) 10000000);

    PondrelTX5148AudioProcessor p;
    setState (p, "<movaraPatch><Properties " + ownProduct + " activePreset=\"0\"><Preset preset=\"0\" activeChannel=\"0\">"
                                                            "<Channel channel=\"0\" presetPath=\"Big.mtxp\">"
                     + filler
                     + "<Value property=\"level\" type=\"number\">0.25</Value></Channel></Preset></Properties></movaraPatch>");
    // The one known value after the filler is still applied. The program name is the stored file
    // name without its extension.
    EXPECT_FLOAT_EQ (p.levelParameter->get(), 0.25f);
    EXPECT_EQ (p.getProgramName (0), juce::String ("Big"));

    // Ten megabytes of nesting would exhaust the parser's stack: refused.
    PondrelTX5148AudioProcessor q;
    // Each "<a>" opens an element inside the previous one, giving 3.5 million levels.
    setState (q, juce::String::repeatedString ("<a>", 3500000));
    EXPECT_EQ (q.lastLoadedState, nullptr);
    expectSane (q);
}

// A thousand presets, each with three settings; preset i stores activeChannel i % 3.
TEST (PatchXmlBadInput, ElementsBeyondTwelveProgramsAndTwoSettingsAreIgnored)
{
    juce::String presets;
    for (int i = 0; i < 1000; ++i)
        presets << "<Preset preset=\"" << i << "\" activeChannel=\"" << (i % 3) << "\">"
                << "<Channel channel=\"0\" presetPath=\"P" << i << "A.mtxp\"><Value property=\"level\">0.1</Value></Channel>"
                << "<Channel channel=\"1\" presetPath=\"P" << i << "B.mtxp\"><Value property=\"level\">0.2</Value></Channel>"
                << "<Channel channel=\"2\" presetPath=\"P" << i << "C.mtxp\"><Value property=\"level\">0.3</Value></Channel>"
                << "</Preset>";

    // Both an out-of-range and the highest valid selection must give the same contents.
    for (const char* activePreset : { "999", "11" })
    {
        SCOPED_TRACE (activePreset);
        PondrelTX5148AudioProcessor p;
        setState (p, "<movaraPatch><Properties " + ownProduct + " activePreset=\"" + activePreset + "\">" + presets + "</Properties></movaraPatch>");

        for (int i = 0; i < 12; ++i)
        {
            // Only the first twelve Preset elements fill programs 0 to 11. Setting 1 holds the
            // second Channel's path and level.
            EXPECT_EQ (p.programs[i].presetPath[1], "P" + juce::String (i) + "B.mtxp");
            EXPECT_FLOAT_EQ (p.programs[i].values[1][ParameterIndex::level], 0.2f);
        }
        expectSane (p);
    }

    PondrelTX5148AudioProcessor p;
    setState (p, "<movaraPatch><Properties " + ownProduct + " activePreset=\"999\">" + presets + "</Properties></movaraPatch>");
    // A selection of 999 is out of range, so program 0 is chosen.
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.programs[0].activeChannel, 0);
    // Program 11 was stored with setting 2, which does not exist: it falls back to A.
    EXPECT_EQ (p.programs[11].activeChannel, 0);
    // 10 % 3 is 1, a setting that exists, so it is kept.
    EXPECT_EQ (p.programs[10].activeChannel, 1);
}

TEST (PatchXmlBadInput, SelectionsOutsideTheDataModelSelectProgramZeroSettingA)
{
    // Covers one below and one above the twelve programs. Also covers int's maximum, values just
    // past both ends of int, and a number too long for any integer type.
    for (const char* number : { "-1", "12", "2147483647", "2147483648", "-2147483649", "99999999999999999999" })
    {
        SCOPED_TRACE (number);
        PondrelTX5148AudioProcessor p;
        // Starting from program 3 makes the fall back to program 0 visible.
        p.setCurrentProgram (3);

        setState (p, hostStateWith (number, number, "0.25"));
        EXPECT_EQ (p.getCurrentProgram(), 0);
        EXPECT_EQ (p.programs[0].activeChannel, 0);
        expectSane (p);

        // Reads a current-program state that holds only activeChannel besides three empty
        // attributes.
        setCurrentProgramState (p, "<movaraPatch><Properties a=\"\" b=\"\" c=\"\" activeChannel=\"" + juce::String (number) + "\"/></movaraPatch>");
        EXPECT_EQ (p.programs[0].activeChannel, 0);
        expectSane (p);
    }
}

TEST (PatchXmlBadInput, NumbersThatAreNotFiniteKeepThePreviousValue)
{
    // 1e308 and 1e39 are finite as doubles, but both lie beyond a float's range.
    for (const char* number : { "1e308", "-1e308", "inf", "-inf", "nan", "-nan", "1e39" })
    {
        SCOPED_TRACE (number);
        PondrelTX5148AudioProcessor p;
        p.prepareToPlay (48000.0, 64);
        p.programs[0].values[0][ParameterIndex::level] = 0.75f;
        p.programs[0].values[0][ParameterIndex::equalizerType] = 1.0f;

        // Level and equalizer type must keep their earlier contents, and the live level parameter
        // must not move.
        setState (p, hostStateWith ("0", "0", number));
        EXPECT_FLOAT_EQ (p.programs[0].values[0][ParameterIndex::level], 0.75f);
        EXPECT_FLOAT_EQ (p.programs[0].values[0][ParameterIndex::equalizerType], 1.0f);
        EXPECT_FLOAT_EQ (p.levelParameter->get(), 0.75f);
        expectSane (p);

        const auto preset = PatchXmlDocument::parse ("<movaraPatch><Properties " + ownProduct + "><Value property=\"level\">"
                                                     + juce::String (number) + "</Value></Properties></movaraPatch>");
        // The load still reports 1 even though its only value is refused.
        EXPECT_EQ (p.loadStateFromXml (preset.get(), true), 1);
        EXPECT_FLOAT_EQ (p.levelParameter->get(), 0.75f);
        // A value that was refused does not count as a difference from the current state.
        EXPECT_FALSE (p.isPresetDifferent (preset.get()));
    }
}

TEST (PatchXmlBadInput, NumbersOutsideTheRangeAreLimitedToIt)
{
    PondrelTX5148AudioProcessor p;
    // Each value lies outside its parameter's range: 7.5 and 1e30 above, -3 and -2 below.
    setState (p, "<movaraPatch><Properties " + ownProduct + " activePreset=\"0\"><Preset preset=\"0\" activeChannel=\"0\">"
                                                            "<Channel channel=\"0\" presetPath=\"A.mtxp\">"
                                                            "<Value property=\"freqLevel1\">7.5</Value><Value property=\"freqLevel2\">-3</Value>"
                                                            "<Value property=\"equalizerType\">-2</Value><Value property=\"level\">1e30</Value>"
                                                            "</Channel></Preset></Properties></movaraPatch>");

    // The numbers read are clamped to the range 0 to 1.
    EXPECT_FLOAT_EQ (p.programs[0].values[0][ParameterIndex::freqLevel1], 1.0f);
    EXPECT_FLOAT_EQ (p.programs[0].values[0][ParameterIndex::freqLevel2], 0.0f);
    EXPECT_FLOAT_EQ (p.programs[0].values[0][ParameterIndex::equalizerType], 0.0f);
    EXPECT_FLOAT_EQ (p.programs[0].values[0][ParameterIndex::level], 1.0f);
    expectSane (p);

    // The file's number is limited in the comparison too, so a preset just loaded is unmodified.
    const auto preset = PatchXmlDocument::parse ("<movaraPatch><Properties " + ownProduct + ">"
                                                                                            "<Value property=\"freqLevel3\">2</Value></Properties></movaraPatch>");
    // freqLevel3's 2 is clamped to 1 on load.
    EXPECT_EQ (p.loadStateFromXml (preset.get(), true), 1);
    EXPECT_FLOAT_EQ (p.freqLevel3Parameter->get(), 1.0f);
    // isPresetDifferent clamps the file's number the same way, so 2 compares equal to the loaded
    // 1.
    EXPECT_FALSE (p.isPresetDifferent (preset.get()));
}
