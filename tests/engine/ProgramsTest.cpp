/*
 * Tests program selection on the processor: how out-of-range indices are handled, how a program's
 * active setting is applied and reported to host listeners, replay on reselection, selection
 * before preparation, names taken from preset paths, preset path accessors, copies between
 * settings, and the input guards on the stored-value getter and the notifying setter. Each test
 * gets a fresh processor from the fixture. Flags are cleared just before the action under test, so
 * the checks afterwards see only what that action raised. Snapshot::of is compared before and
 * after to show that an action changed nothing.
 */
#include "engine/patch/PatchXmlTestSupport.h"

#include <climits>

using namespace PatchXmlTestSupport;

namespace
{
// Setting B of program 5 holds values that differ from every default.
constexpr float settingB[10] = { 0.0f, 1.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.6f, 0.7f, 0.8f, 0.9f };

// Fixture giving each test its own processor in its default state.
class Programs : public ::testing::Test
{
protected:
    PondrelTX5148AudioProcessor p;

    // Makes setting B active in program 5 and writes only setting B's values, so setting A keeps
    // its defaults (checked in SelectingAProgramAppliesItsActiveSettingAndTellsTheHost).
    void prepareProgramFiveOnSettingB()
    {
        p.programs[5].activeChannel = 1;
        for (int i = 0; i < 10; ++i)
            p.programs[5].values[1][i] = settingB[i];
    }

    // Compares parameters 0 to 9 by index; expected must point at ten or more floats.
    void expectParametersAre (const float* expected)
    {
        for (int i = 0; i < 10; ++i)
            EXPECT_FLOAT_EQ (p.getParameters()[i]->getValue(), expected[i]) << "parameter " << i;
    }
};
} // namespace

TEST_F (Programs, OutOfRangeIndicesChangeNothing)
{
    p.setCurrentProgram (3);
    p.getParameters()[ParameterIndex::freqLevel3]->setValue (0.25f);
    clearFlags (p);
    const auto before = Snapshot::of (p);

    // 12 and 13 are just past the twelve programs, -1 is just below them, and the integer extremes
    // are the furthest values either side. Every one must leave the state, flags and name
    // untouched.
    for (int index : { 12, -1, 13, INT_MIN, INT_MAX })
    {
        SCOPED_TRACE (index);
        p.setCurrentProgram (index);
        EXPECT_TRUE (Snapshot::of (p) == before);
        EXPECT_FALSE (p.valuesChanged);
        EXPECT_FALSE (p.channelChanged);
        EXPECT_FALSE (p.presetChanged);
        EXPECT_EQ (p.getProgramName (index), juce::String());
    }
}

TEST_F (Programs, SelectingAProgramAppliesItsActiveSettingAndTellsTheHost)
{
    prepareProgramFiveOnSettingB();
    HostNotifications host;
    p.addListener (&host);
    clearFlags (p);

    p.setCurrentProgram (5);

    EXPECT_EQ (p.getCurrentProgram(), 5);
    expectParametersAre (settingB);
    // settingB[1] is 1.0, the top of the range, which the equalizer type reads as choice index 2.
    EXPECT_EQ (p.equalizerTypeParameter->getIndex(), 2);
    EXPECT_TRUE (p.valuesChanged);
    EXPECT_TRUE (p.channelChanged);
    EXPECT_TRUE (p.presetChanged);

    // One host notification per parameter, in index order, each carrying setting B's value.
    ASSERT_EQ (host.changes.size(), 10u);
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_EQ (host.changes[(size_t) i].first, i);
        EXPECT_FLOAT_EQ (host.changes[(size_t) i].second, settingB[i]);
    }

    // Selection writes nothing new: setting B keeps its values, setting A its defaults.
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_FLOAT_EQ (p.programs[5].values[1][i], settingB[i]);
        EXPECT_FLOAT_EQ (p.programs[5].values[0][i], p.getDefaultNormalisedValue (i));
    }
    EXPECT_FALSE (p.isSuspended());
    p.removeListener (&host);
}

TEST_F (Programs, ReselectingTheCurrentProgramReplaysIt)
{
    p.prepareToPlay (48000.0, 256);
    p.setCurrentProgram (2);
    // An edit that never reached the program slot, as a host's own undo would leave it.
    p.getParameters()[ParameterIndex::freqLevel2]->setValue (0.9f);
    clearFlags (p);

    p.setCurrentProgram (2);

    EXPECT_FLOAT_EQ (p.getParameters()[ParameterIndex::freqLevel2]->getValue(), 0.5f);
    EXPECT_TRUE (p.valuesChanged);
    EXPECT_TRUE (p.channelChanged);
    EXPECT_TRUE (p.presetChanged);
    EXPECT_TRUE (p.liveUpdates);
    EXPECT_FALSE (p.isSuspended());
}

// Without prepareToPlay, prepared stays false and live updates stay off, yet the values still
// reach the parameters and the value and preset flags are still raised.
TEST_F (Programs, SelectionBeforePreparationAppliesValuesWithoutLiveUpdates)
{
    prepareProgramFiveOnSettingB();
    clearFlags (p);

    p.setCurrentProgram (5);

    expectParametersAre (settingB);
    EXPECT_FALSE (p.liveUpdates);
    EXPECT_FALSE (p.prepared);
    EXPECT_TRUE (p.valuesChanged);
    EXPECT_TRUE (p.presetChanged);
    EXPECT_FALSE (p.isSuspended());
}

TEST_F (Programs, EachProgramReturnsToItsOwnSetting)
{
    prepareProgramFiveOnSettingB();
    p.setCurrentProgram (5);
    p.setCurrentProgram (0);
    // Program 0 on setting A holds the defaults: 1.0 first, 0.0 second, and 0.5 for the rest.
    expectParametersAre (std::array<float, 10> { 1.0f, 0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f }.data());

    p.setCurrentProgram (5);
    expectParametersAre (settingB);
    EXPECT_EQ (p.programs[5].activeChannel, 1);
}

TEST_F (Programs, NamesComeFromTheActiveSettingsPresetFile)
{
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ (p.getProgramName (i), juce::String ("Init"));

    // Both slash kinds are accepted as separators, even mixed, and only the last extension is
    // stripped ("Deep.v2"). An empty path falls back to the plugin name.
    const struct
    {
        const char* path;
        const char* name;
    } cases[] = {
        { "Init.mtxp", "Init" },
        { "Keys/Soft.mtxp", "Soft" },
        { "Keys\\Soft.mtxp", "Soft" },
        { "Bass\\Live/Dark Room.mtxp", "Dark Room" },
        { "A/B/C/Deep.v2.mtxp", "Deep.v2" },
        { "NoExtension", "NoExtension" },
        { "/elsewhere/Absolute.mtxp", "Absolute" },
        { "", "PondrelTX5148" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.path);
        p.programs[7].presetPath[0] = c.path;
        EXPECT_EQ (p.getProgramName (7), juce::String (c.name));
    }

    p.programs[7].presetPath[1] = "Drums/Punch.mtxp";
    p.programs[7].activeChannel = 1;
    EXPECT_EQ (p.getProgramName (7), juce::String ("Punch"));

    // The name still comes from the active setting's path, so a rename leaves it as it was.
    p.changeProgramName (7, "Renamed");
    EXPECT_EQ (p.getProgramName (7), juce::String ("Punch"));
}

TEST_F (Programs, PresetPathAccessorsWorkOnTheActiveSettingOnly)
{
    p.setCurrentProgram (4);
    p.programs[4].activeChannel = 1;
    clearFlags (p);

    // With program 4 current and setting B active, only program 4's setting B path changes.
    // Setting A and other programs keep "Init.mtxp", and no flags are raised.
    p.setCurrentPresetPath ("Keys/Soft.mtxp");

    EXPECT_EQ (p.getCurrentPresetPath(), juce::String ("Keys/Soft.mtxp"));
    EXPECT_EQ (p.getPresetPath (1), juce::String ("Keys/Soft.mtxp"));
    EXPECT_EQ (p.getPresetPath (0), juce::String ("Init.mtxp"));
    EXPECT_EQ (p.programs[3].presetPath[1], juce::String ("Init.mtxp"));
    EXPECT_FALSE (p.valuesChanged || p.presetChanged || p.channelChanged);

    // Settings other than 0 and 1 have no path and give an empty string.
    EXPECT_EQ (p.getPresetPath (2), juce::String());
    EXPECT_EQ (p.getPresetPath (-1), juce::String());
}

TEST_F (Programs, CopyBetweenSettingsCopiesValuesOnly)
{
    p.setCurrentProgram (1);
    for (int i = 0; i < 10; ++i)
        p.programs[1].values[0][i] = settingB[i];
    p.programs[1].presetPath[0] = "From.mtxp";
    p.programs[1].presetPath[1] = "To.mtxp";
    clearFlags (p);
    const auto parametersBefore = Snapshot::of (p);

    // Copies setting A's values into setting B of the current program. Preset paths, parameters
    // and flags stay as they were.
    p.copyChannelValues (0, 1);

    for (int i = 0; i < 10; ++i)
        EXPECT_FLOAT_EQ (p.programs[1].values[1][i], settingB[i]);
    EXPECT_EQ (p.programs[1].presetPath[0], juce::String ("From.mtxp"));
    EXPECT_EQ (p.programs[1].presetPath[1], juce::String ("To.mtxp"));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (p.getParameters()[i]->getValue(), parametersBefore.parameters[i]);
    EXPECT_FALSE (p.valuesChanged || p.presetChanged || p.channelChanged);

    // Settings outside A and B are ignored.
    const auto before = Snapshot::of (p);
    // Each pair has an index outside A and B, so none of these copies touches anything.
    for (auto [from, to] : { std::pair { 0, 2 }, { 2, 0 }, { -1, 1 }, { 1, INT_MIN } })
        p.copyChannelValues (from, to);
    EXPECT_TRUE (Snapshot::of (p) == before);
}

TEST_F (Programs, StoredValueAndNotifyingSetterGuardTheirInput)
{
    EXPECT_FLOAT_EQ (p.getStoredValue (ParameterIndex::freqLevel1), 0.5f);
    // count is one past the last parameter; both it and -1 read as 0.
    EXPECT_EQ (p.getStoredValue (ParameterIndex::count), 0.0f);
    EXPECT_EQ (p.getStoredValue (-1), 0.0f);

    const auto before = Snapshot::of (p);
    p.setParameterNotifyingHost (ParameterIndex::count, 0.3f);
    p.setParameterNotifyingHost (-1, 0.3f);
    // NaN and infinity are rejected like bad indices, so the snapshot stays equal.
    p.setParameterNotifyingHost (ParameterIndex::freqLevel2, std::nanf (""));
    p.setParameterNotifyingHost (ParameterIndex::freqLevel2, INFINITY);
    EXPECT_TRUE (Snapshot::of (p) == before);

    HostNotifications host;
    p.addListener (&host);
    p.setParameterNotifyingHost (ParameterIndex::freqLevel3, 0.75f);
    // 7.0 is clamped to 1.0 for both the parameter and the host, so the host records exactly two
    // changes, the second carrying 1.0.
    p.setParameterNotifyingHost (ParameterIndex::onBypass, 7.0f);
    p.removeListener (&host);

    EXPECT_FLOAT_EQ (p.getParameters()[ParameterIndex::freqLevel3]->getValue(), 0.75f);
    EXPECT_FLOAT_EQ (p.getStoredValue (ParameterIndex::freqLevel3), 0.75f);
    // A value beyond the normalised range reaches neither the parameter nor the host as such.
    EXPECT_FLOAT_EQ (p.getParameters()[ParameterIndex::onBypass]->getValue(), 1.0f);
    ASSERT_EQ (host.changes.size(), 2u);
    EXPECT_FLOAT_EQ (host.changes[1].second, 1.0f);
}
