/*
 * Drives a real editor on a test processor through its controls and option menu, and checks
 * parameter values, what the recording host heard, and what each program and setting stores
 * afterwards. EditorFixture supplies openEditor, child lookup by component name, clicks at points
 * or on named children, tick for the editor's timer, preset writing under userRoot, and recorders
 * for opened files, URLs and opener failure handlers. Order matters throughout: host.changes is
 * cleared just before the action under test so that only that action's notifications count, and
 * tick runs wherever a check needs the timer to have brought the controls up to date.
 * PresetFolderFixture adds three presets that differ only in their level value.
 */
#include "editor/EditorTestSupport.h"
#include "editor/presets/OptionMenuTreePopupSupport.h"

#include "editor/MovaraEditorOptionMenu.h"
#include "editor/MovaraWebAddresses.h"
#include "editor/controls/MovaraVerticalSwitchJ5.h"
#include "editor/dialogs/MovaraOverwriteComponent.h"

#include "PondrelPictures.h"

using EditorTestSupport::EditorFixture;

namespace
{
// Host parameter indices for the tests below, used with host.sawParameter and parameterValue. The
// explicit values skip the parameters these tests never name, and the same index also picks the
// matching entry of a setting's values array.
enum ParameterIndex
{
    // Value 1 means the equaliser is on, which matches the footswitch's toggle state being true.
    onBypass,
    equalizerType,
    freqLevel1,
    freqLevel3 = 4,
    level = 9
};

// Returns a placeholder instead of failing, so a missing label shows up as an equality failure
// that names it rather than as a crash.
juce::String labelText (juce::Component& parent, const juce::String& name)
{
    if (auto* label = DialogTestSupport::findChild<juce::Label> (parent, name))
        return label->getText();
    return "(no label " + name + ")";
}

// The released frame of a two-frame button face.
juce::Image releasedFace (const char* data, int size)
{
    // Decodes the PNG bytes that are embedded in the binary.
    const auto strip = juce::ImageFileFormat::loadFrom (data, (size_t) size);
    // The strip stacks two frames vertically and the top half is taken. A strip 40 px wide and 60
    // high gives a 40 x 30 image, and integer division drops the odd row of an odd height.
    return strip.getClippedImage ({ 0, 0, strip.getWidth(), strip.getHeight() / 2 });
}
} // namespace

using EditorActions = EditorFixture;

//==============================================================================
TEST_F (EditorActions, FadersSetTheirParametersAndReturnToTheMiddle)
{
    openEditor();
    auto& fader = child<juce::Slider> ("slider3Fader_");
    const auto top = fader.getBounds().getPosition().toFloat();

    // The fader's travel runs from 12 px below its top (1) to 141 px (0).
    clickAt (top + juce::Point<float> (12.0f, 150.0f));
    // 150 px lies below the end of travel at 141 px, so the value clamps to 0.
    EXPECT_EQ (processor->freqLevel3Parameter->get(), 0.0f);
    EXPECT_TRUE (host.sawParameter (freqLevel3));

    // 5 px lies above the top of travel at 12 px, so the value clamps to 1.
    clickAt (top + juce::Point<float> (12.0f, 5.0f));
    EXPECT_EQ (processor->freqLevel3Parameter->get(), 1.0f);

    // The alt-click resets the fader to 0.5. A plain click at 100 px would instead give (141 -
    // 100) / 129, about 0.318.
    clickAt (top + juce::Point<float> (12.0f, 100.0f), juce::ModifierKeys::altModifier);
    EXPECT_EQ (processor->freqLevel3Parameter->get(), 0.5f) << "alt-click";

    // Clears what the fader sent, so the checks below see only the knob.
    host.changes.clear();
    clickAt (child ("levelKnob_").getBounds().getPosition().toFloat() + juce::Point<float> (12.0f, 50.0f));
    // The knob uses the same 12 to 141 px travel: 50 px is 38 px down, so the value is 1 - 38/129,
    // about 0.705.
    EXPECT_NEAR (processor->levelParameter->get(), 1.0f - 38.0f / 129.0f, 1e-4f);
    EXPECT_TRUE (host.sawParameter (level));
    EXPECT_FALSE (host.sawParameter (freqLevel3));
}

TEST_F (EditorActions, DoubleClickOnAFaderSetsTheMiddle)
{
    openEditor();
    const auto at = child ("slider1Fader_").getBounds().getPosition().toFloat() + juce::Point<float> (12.0f, 20.0f);
    // Events go straight to the peer with explicit timestamps, so the two presses 70 ms apart
    // count as a double-click however slowly the test runs.
    auto* peer = editor->getPeer();
    ASSERT_NE (peer, nullptr);

    using Source = juce::MouseInputSource;
    const auto now = juce::Time::currentTimeMillis();
    const juce::ModifierKeys down (juce::ModifierKeys::leftButtonModifier);
    // The sequence is a move without buttons, then press, release, press and release at the same
    // point.
    peer->handleMouseEvent (Source::InputSourceType::mouse, at, {}, Source::defaultPressure, Source::defaultOrientation, now);
    peer->handleMouseEvent (Source::InputSourceType::mouse, at, down, Source::defaultPressure, Source::defaultOrientation, now + 10);
    peer->handleMouseEvent (Source::InputSourceType::mouse, at, {}, Source::defaultPressure, Source::defaultOrientation, now + 20);
    peer->handleMouseEvent (Source::InputSourceType::mouse, at, down, Source::defaultPressure, Source::defaultOrientation, now + 80);
    peer->handleMouseEvent (Source::InputSourceType::mouse, at, {}, Source::defaultPressure, Source::defaultOrientation, now + 90);

    EXPECT_EQ (processor->freqLevel1Parameter->get(), 0.5f);
}

TEST_F (EditorActions, FootswitchTurnsTheEqualiserOffAndOn)
{
    openEditor();
    // The equaliser starts switched on.
    ASSERT_TRUE (child<juce::Button> ("bypassButton_").getToggleState());

    clickOn ("bypassButton_");
    EXPECT_EQ (parameterValue (onBypass), 0.0f);
    EXPECT_TRUE (host.sawParameter (onBypass));

    clickOn ("bypassButton_");
    EXPECT_EQ (parameterValue (onBypass), 1.0f);
}

TEST_F (EditorActions, FootswitchThatAlreadyMatchesSendsNothing)
{
    openEditor();
    // The host turned the equaliser off, and the editor has not caught up yet.
    processor->setParameterNotifyingHost (onBypass, 0.0f);
    host.changes.clear();

    // A flip that lands on the value the parameter already has must not notify the host again.
    clickOn ("bypassButton_"); // the switch flips from on to off: what the parameter already says

    EXPECT_FALSE (child<juce::Button> ("bypassButton_").getToggleState());
    EXPECT_TRUE (host.changes.empty());
}

TEST_F (EditorActions, TypeShortcutsSelectTheTypeWithoutMovingTheSwitch)
{
    openEditor();
    // Brings the switch up to date with the current type first, so its later lag can be told
    // apart.
    tick();
    auto& typeKnob = child<MovaraVerticalSwitchJ5> ("typeKnob_");

    struct Case
    {
        const char* shortcut;
        int index;
    };

    // The types are visited in descending order, so each shortcut selects a type different from
    // the one just before it.
    for (const auto& c : { Case { "type3ShortcutButton_", 2 }, Case { "type2ShortcutButton_", 1 }, Case { "type1ShortcutButton_", 0 } })
    {
        host.changes.clear();
        clickOn (c.shortcut);
        EXPECT_EQ (processor->equalizerTypeParameter->getIndex(), c.index) << c.shortcut;
        EXPECT_TRUE (host.sawParameter (equalizerType)) << c.shortcut;
        // The parameter changes at once, but the switch only shows the new type after a tick.
        EXPECT_NE (typeKnob.getState(), c.index) << "the switch waits for the timer";
        tick();
        EXPECT_EQ (typeKnob.getState(), c.index) << c.shortcut;

        host.changes.clear();
        // Clicking the shortcut of the type already selected sends nothing to the host.
        clickOn (c.shortcut);
        EXPECT_TRUE (host.changes.empty()) << "the type already selected: " << c.shortcut;
    }
}

TEST_F (EditorActions, TypeSwitchSelectsTheTypeByLeverPosition)
{
    openEditor();
    const auto top = child ("typeKnob_").getBounds().getPosition().toFloat();

    // Lower clicks on the lever select higher indices: 60 px gives 2, 25 px gives 1 and 10 px
    // gives 0, and each click moves away from the previous type.
    clickAt (top + juce::Point<float> (21.0f, 60.0f));
    EXPECT_EQ (processor->equalizerTypeParameter->getIndex(), 2);

    clickAt (top + juce::Point<float> (21.0f, 25.0f));
    EXPECT_EQ (processor->equalizerTypeParameter->getIndex(), 1);

    clickAt (top + juce::Point<float> (21.0f, 10.0f));
    EXPECT_EQ (processor->equalizerTypeParameter->getIndex(), 0);
}

//==============================================================================
TEST_F (EditorActions, AbSwitchAppliesTheOtherSettingAsABulkChange)
{
    // Program 0 gets a path for each setting and distinct values for B, so a switch to B is
    // visible in every parameter.
    auto& program = processor->programs[0];
    program.presetPath[0] = "A.mtxp";
    program.presetPath[1] = "Sub/B.mtxp";
    const float settingB[] = { 0.0f, 1.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.6f, 0.7f, 0.8f, 0.9f };
    for (int i = 0; i < 10; ++i)
        program.values[1][i] = settingB[i];
    processor->prepareToPlay (48000.0, 256);
    // Both preset files exist, so the preset label can show their names.
    writePreset ("A.mtxp");
    writePreset ("Sub/B.mtxp");

    openEditor();
    tick();
    clickOn ("abButton_");

    // The copy button turns to B-into-A at once, not only on the timer's next tick.
    auto& copyButton = child ("abCopyButton_");
    // The snapshot is taken without a tick, so a match shows the face changed during the click
    // itself.
    EXPECT_TRUE (DialogTestSupport::samePixels (copyButton.createComponentSnapshot (copyButton.getLocalBounds(), false),
                                                releasedFace (PondrelPictures::abCopyBToAImage_png, PondrelPictures::abCopyBToAImage_pngSize)));
    EXPECT_EQ (program.activeChannel.load(), 1);
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR (parameterValue (i), settingB[i], 1e-6f) << "parameter " << i;
    // Exactly ten changes, one for each value of the setting.
    EXPECT_EQ (host.changes.size(), 10u) << "the host hears of every value";
    EXPECT_GE (host.displayUpdates, 1);
    EXPECT_TRUE (processor->liveUpdates.load()) << "the models were brought in line";
    EXPECT_FALSE (processor->isSuspended());
    EXPECT_TRUE (processor->presetChanged.load());
    EXPECT_TRUE (processor->valuesChanged.load());
    // The label is the preset file's name with its folder and extension removed: "Sub/B.mtxp"
    // shows as "B".
    EXPECT_EQ (presetLabel(), "B");

    // Copying the active setting B into A changes no parameter.
    host.changes.clear();
    // With B active, the copy runs from B into A.
    clickOn ("abCopyButton_");
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (program.values[0][i].load(), program.values[1][i].load()) << "value " << i;
    // Only the values are copied: A keeps its own preset path.
    EXPECT_EQ (program.presetPath[0], "A.mtxp");
    // The parameters already show B, so nothing changes for the host.
    EXPECT_TRUE (host.changes.empty());

    clickOn ("abButton_");
    EXPECT_EQ (program.activeChannel.load(), 0);
    // B's value 0.1 for this parameter is now in A as well.
    EXPECT_NEAR (parameterValue (freqLevel1), 0.1f, 1e-6f) << "A now holds B's values";
    EXPECT_EQ (presetLabel(), "A");
}

TEST_F (EditorActions, AbSwitchThereAndBackKeepsEachSettingsOwnValues)
{
    // Settings A and B of the current program hold different values, and another program
    // holds its own: switching to B and back to A changes none of them, and each switch brings
    // the parameters the values of the setting switched to.
    const float settingA[] = { 1.0f, 0.0f, 0.11f, 0.22f, 0.33f, 0.44f, 0.55f, 0.66f, 0.77f, 0.88f };
    const float settingB[] = { 0.0f, 1.0f, 0.91f, 0.82f, 0.73f, 0.64f, 0.45f, 0.36f, 0.27f, 0.18f };
    auto& program = processor->programs[0];
    for (int i = 0; i < 10; ++i)
    {
        program.values[0][i] = settingA[i];
        program.values[1][i] = settingB[i];
        // Program 1 holds 0.5 everywhere, so a switch that wrote to the wrong program would show
        // up.
        processor->programs[1].values[0][i] = 0.5f;
    }
    processor->prepareToPlay (48000.0, 256);
    // Makes program 0 current, so its active setting, A, is the one in the parameters when the
    // editor opens.
    processor->setCurrentProgram (0);

    // Checks both that no stored value was touched and that the parameters hold the values of the
    // expected setting.
    const auto expectSettingsKeptAndParametersAre = [&] (const float* expected, const char* what) {
        SCOPED_TRACE (what);
        for (int i = 0; i < 10; ++i)
        {
            EXPECT_EQ (program.values[0][i].load(), settingA[i]) << "A's value " << i;
            EXPECT_EQ (program.values[1][i].load(), settingB[i]) << "B's value " << i;
            EXPECT_EQ (processor->programs[1].values[0][i].load(), 0.5f) << "program 1's value " << i;
            EXPECT_NEAR (parameterValue (i), expected[i], 1e-5f) << "parameter " << i;
        }
    };

    openEditor();
    tick();
    expectSettingsKeptAndParametersAre (settingA, "before switching");

    clickOn ("abButton_");
    EXPECT_EQ (program.activeChannel.load(), 1);
    expectSettingsKeptAndParametersAre (settingB, "switched to B");

    clickOn ("abButton_");
    EXPECT_EQ (program.activeChannel.load(), 0);
    expectSettingsKeptAndParametersAre (settingA, "back to A");
}

TEST_F (EditorActions, AbCopyWithSettingAActiveCopiesAIntoB)
{
    openEditor();
    // Setting A is active by default, so copying goes from A into B.
    processor->setParameterNotifyingHost (freqLevel3, 0.8f);
    host.changes.clear();

    clickOn ("abCopyButton_");

    // B's stored entry at the parameter's own index now holds the live value 0.8.
    EXPECT_EQ (processor->programs[0].values[1][freqLevel3].load(), 0.8f);
    // The copy writes only into the inactive setting, so no parameter changes.
    EXPECT_TRUE (host.changes.empty());
}

//==============================================================================
namespace
{
// The presets are written through the processor, so each file holds the level that was set just
// before it was written.
struct PresetFolderFixture : public EditorFixture
{
    // Three presets whose "level" tells them apart.
    void writeThreePresets()
    {
        for (auto [name, value] : { std::pair { "First.mtxp", 0.1f }, { "Second.mtxp", 0.2f }, { "Third.mtxp", 0.3f } })
        {
            processor->setParameterNotifyingHost (level, value);
            writePreset (name);
        }
        // Moves level off all three preset values, so any load shows up in the level parameter,
        // and starts the current path at the first preset.
        processor->setParameterNotifyingHost (level, 0.5f);
        processor->setCurrentPresetPath ("First.mtxp");
    }
};
} // namespace

using EditorPresetStepping = PresetFolderFixture;

TEST_F (EditorPresetStepping, NextAndPreviousLoadTheNeighbouringPresets)
{
    writeThreePresets();
    openEditor();
    tick();

    // Next from First loads Second, with its level of 0.2.
    clickOn ("presetIncButton_");
    EXPECT_EQ (processor->getCurrentPresetPath(), "Second.mtxp");
    EXPECT_NEAR (processor->levelParameter->get(), 0.2f, 1e-6f);
    EXPECT_TRUE (processor->presetChanged.load());
    EXPECT_TRUE (processor->valuesChanged.load());
    EXPECT_GE (host.displayUpdates, 1);
    EXPECT_FALSE (child ("alert_").isVisible());

    clickOn ("presetDecButton_");
    // Stepping back twice goes Second, First, then wraps round to Third.
    clickOn ("presetDecButton_");
    EXPECT_EQ (processor->getCurrentPresetPath(), "Third.mtxp") << "wraps round to the last";
    EXPECT_NEAR (processor->levelParameter->get(), 0.3f, 1e-6f);
}

TEST_F (EditorPresetStepping, WithoutPresetFilesTheCurrentPathIsReloaded)
{
    processor->setCurrentPresetPath ("Missing.mtxp");
    openEditor();
    tick();
    // Clears both flags, so finding them set again shows that the click reloaded the path.
    processor->valuesChanged = processor->presetChanged = false;

    clickOn ("presetIncButton_");

    EXPECT_EQ (processor->getCurrentPresetPath(), "Missing.mtxp");
    EXPECT_TRUE (processor->presetChanged.load());
    EXPECT_TRUE (processor->valuesChanged.load());
    // Exactly one display update, which rules out a load repeated while stepping through an empty
    // folder.
    EXPECT_EQ (host.displayUpdates, 1);
}

TEST_F (EditorPresetStepping, PresetFromANewerVersionLoadsAndWarns)
{
    writeThreePresets();
    const auto second = userRoot().getChildFile ("Second.mtxp");
    // Raises the version stored in Second, so it reads as coming from a newer release.
    second.replaceWithText (second.loadFileAsString().replace ("presetVersion=\"1.0\"", "presetVersion=\"1.1\""));
    const auto third = userRoot().getChildFile ("Third.mtxp");
    // Gives Third another product identifier.
    third.replaceWithText (third.loadFileAsString().replace ("com.movara.PondrelTX5148", "com.movara.Other"));

    openEditor();
    tick();

    clickOn ("presetIncButton_");
    EXPECT_NEAR (processor->levelParameter->get(), 0.2f, 1e-6f) << "a newer preset still loads";
    auto& alert = child ("alert_");
    ASSERT_TRUE (alert.isVisible());
    EXPECT_EQ (labelText (alert, "titleText_"),
               juce::String ("\"Second.mtxp\"\nwas made using a newer version of Pondrel TX5148.\n"
                             "To use this preset correctly, please install the newest version from: ")
                   + MovaraWebAddresses::downloadPage);

    // Dismisses the warning, so the next check sees whether Third raises a new one.
    alert.exitModalState (0);
    alert.setVisible (false);
    clickOn ("presetIncButton_");
    EXPECT_EQ (processor->getCurrentPresetPath(), "Third.mtxp");
    EXPECT_FALSE (alert.isVisible()) << "another product's preset is passed over silently";
}

//==============================================================================
TEST_F (EditorActions, SavePresetAsksBeforeOverwritingTheCurrentPreset)
{
    processor->setCurrentPresetPath ("Keys/Soft.mtxp");
    const auto target = writePreset ("Keys/Soft.mtxp");
    auto& e = openEditor();

    // Menu id 1 is Save Preset.
    e.optionMenuItemSelected (1);

    auto& prompt = child<MovaraOverwriteComponent> ("overwritePresetComponent_");
    EXPECT_TRUE (prompt.isVisible());
    EXPECT_EQ (prompt.targetPath_, target.getFullPathName());
    // The quoted path is relative to the preset root and uses the platform's separator.
    EXPECT_EQ (labelText (prompt, "titleText_"),
               "Are you sure you want to overwrite this preset?\n\n\"Keys" + juce::File::getSeparatorString() + "Soft.mtxp\"");
    EXPECT_FALSE (child ("savePresetBrowser_").isVisible());
}

TEST_F (EditorActions, SavePresetOpensTheBrowserWhenThereIsNothingToOverwrite)
{
    // A path from a project made elsewhere may name a file outside the user's preset folder:
    // that file is never offered for overwriting.
    const auto outside = folders.base.getChildFile ("outside.mtxp");
    outside.replaceWithText ("<movaraPatch/>");

    struct Case
    {
        const char* description;
        juce::String path;
    };
    const Case cases[] = {
        { "no such file", "Nowhere.mtxp" },
        { "empty path", "" },
        { "climbs out of the root", "../../../../outside.mtxp" },
        { "absolute path outside the root", outside.getFullPathName() },
        { "names the root folder itself", "." },
    };

    for (const auto& c : cases)
    {
        // Each case starts with no preset root at all.
        userRoot().deleteRecursively();
        processor->setCurrentPresetPath (c.path);
        auto& e = openEditor();

        e.optionMenuItemSelected (1);

        EXPECT_TRUE (child ("savePresetBrowser_").isVisible()) << c.description;
        EXPECT_FALSE (child ("overwritePresetComponent_").isVisible()) << c.description;
        // Opening the save browser creates the root when it is missing.
        EXPECT_TRUE (userRoot().isDirectory()) << c.description;
        // The file outside the root is never written.
        EXPECT_EQ (outside.loadFileAsString(), "<movaraPatch/>");
        closeEditor();
    }
}

TEST_F (EditorActions, SavePresetAsCreatesTheRootAndOpensTheBrowser)
{
    auto& e = openEditor();
    ASSERT_FALSE (userRoot().exists());

    // Menu id 2 is Save Preset As.
    e.optionMenuItemSelected (2);

    EXPECT_TRUE (userRoot().isDirectory());
    EXPECT_TRUE (child ("savePresetBrowser_").isVisible());
}

TEST_F (EditorActions, PresetFolderIsOpenedOnlyWhenItExists)
{
    auto& e = openEditor();

    // Menu id 3 opens the preset folder, but only when that folder exists.
    e.optionMenuItemSelected (3);
    EXPECT_TRUE (openedFiles.isEmpty());
    EXPECT_FALSE (userRoot().exists()) << "not created here";

    userRoot().createDirectory();
    e.optionMenuItemSelected (3);
    ASSERT_EQ (openedFiles.size(), 1);
    EXPECT_EQ (openedFiles[0], userRoot());
}

TEST_F (EditorActions, UserManualOpensOrExplainsWhereItShouldBe)
{
    auto& e = openEditor();
    const auto manual = MovaraFolders::userManualFile();

    // Menu id 4 opens the manual. While the file is missing, an alert shows where it should be.
    e.optionMenuItemSelected (4);
    EXPECT_TRUE (openedFiles.isEmpty());
    auto& alert = child ("alert_");
    EXPECT_TRUE (alert.isVisible());
    EXPECT_EQ (labelText (alert, "titleText_"), "User manual on: \"" + manual.getFullPathName() + "\" is not available.");

    DialogTestSupport::endAllModalStates();
    alert.setVisible (false);
    manual.getParentDirectory().createDirectory();
    // Any file at the manual's location is enough for it to be opened.
    manual.replaceWithText ("%PDF-1.4");
    e.optionMenuItemSelected (4);
    ASSERT_EQ (openedFiles.size(), 1);
    EXPECT_EQ (openedFiles[0], manual);
    EXPECT_FALSE (alert.isVisible());
}

TEST_F (EditorActions, WebsiteAndUnknownMenuIds)
{
    auto& e = openEditor();

    // Ids 0, 6 and -1 match no item and must do nothing at all.
    for (int id : { 0, 6, -1 })
        e.optionMenuItemSelected (id);

    EXPECT_TRUE (openedUrls.isEmpty());
    EXPECT_TRUE (openedFiles.isEmpty());
    for (auto* name : { "savePresetBrowser_", "overwritePresetComponent_", "alert_", "aboutContainer_" })
        EXPECT_FALSE (child (name).isVisible()) << name;

    // Menu id 5 opens the shop page.
    e.optionMenuItemSelected (5);
    EXPECT_EQ (openedUrls, juce::StringArray (MovaraWebAddresses::shopPage));
}

TEST_F (EditorActions, WhenNothingCanOpenTheFolderManualOrWebsiteTheAlertSaysWhereItIs)
{
    const auto manual = MovaraFolders::userManualFile();
    manual.getParentDirectory().createDirectory();
    manual.replaceWithText ("%PDF-1.4");
    userRoot().createDirectory();

    struct Case
    {
        int id;
        juce::String message;
    };

    const Case cases[] = {
        { 3, "Couldn't open the preset folder!\nNo program was found to open it.\n\nThe folder is on:\n\"" + userRoot().getFullPathName() + "\"" },
        { 4, "Couldn't open the user manual!\nNo program was found to open it.\n\nThe manual is on:\n\"" + manual.getFullPathName() + "\"" },
        { 5, "Couldn't open the Movara website!\nNo web browser was found to open it.\n\nThe address is:\n" + juce::String (MovaraWebAddresses::shopPage) },
    };

    auto& e = openEditor();
    auto& alert = child ("alert_");

    for (const auto& c : cases)
    {
        e.optionMenuItemSelected (c.id);
        // Each opener leaves a failure handler behind, and calling the newest one stands in for no
        // program being found.
        ASSERT_FALSE (failureHandlers.empty());
        EXPECT_FALSE (alert.isVisible()) << "nothing to say while the opener runs";

        failureHandlers.back()();
        EXPECT_TRUE (alert.isVisible()) << c.id;
        EXPECT_TRUE (alert.isCurrentlyModal()) << c.id;
        EXPECT_EQ (labelText (alert, "titleText_"), c.message);
        snapshotEditor ("nothing-opens-item-" + juce::String (c.id));

        DialogTestSupport::endAllModalStates();
        alert.setVisible (false);
    }

    // The opener gives up after the host has closed the editor: nobody is left to tell.
    e.optionMenuItemSelected (4);
    closeEditor();
    // Calling the handler after the editor has closed must not touch the destroyed editor; the
    // test passes when this call returns.
    failureHandlers.back()();
}

TEST (EditorOptionMenu, ListsItsFiveItemsWithSeparatorsBetweenTheGroups)
{
    struct Expected
    {
        int id;
        const char* text;
    };

    // id 0 stands for a separator.
    const Expected expected[] = {
        { 1, "Save Preset" },
        { 2, "Save Preset As..." },
        { 0, "" },
        { 3, "Go to Preset Folder..." },
        { 0, "" },
        { 4, "User Manual" },
        { 0, "" },
        { 5, "Movara Website" },
    };

    const auto menu = MovaraEditorOptionMenu::create();
    // Walks the top-level items in order, separators included.
    juce::PopupMenu::MenuItemIterator it (menu);

    for (const auto& e : expected)
    {
        ASSERT_TRUE (it.next()) << "missing " << e.text;
        const auto& item = it.getItem();
        // A separator is expected exactly where the table has id 0.
        EXPECT_EQ (item.isSeparator, e.id == 0) << e.text;
        EXPECT_EQ (item.itemID, e.id) << e.text;
        EXPECT_EQ (item.text, juce::String (e.text));
        EXPECT_EQ (item.subMenu, nullptr) << e.text;

        if (e.id != 0)
        {
            EXPECT_TRUE (item.isEnabled) << e.text;
            EXPECT_FALSE (item.isTicked) << e.text;
        }
    }

    EXPECT_FALSE (it.next()) << "more items than expected";
}

TEST_F (EditorActions, FileButtonShowsTheOptionMenu)
{
    // Keeps focus with this process, since a popup menu closes at once without it.
    ScopedFocusLock focusLock;
    userRoot().createDirectory();
    openEditor();
    editor->setTopLeftPosition (40, 40);
    editor->setWantsKeyboardFocus (true);
    editor->toFront (true);

    // A popup menu closes at once when no window of the process has the focus: retry until
    // the menu has seen every step and the pick has been acted on.
    auto clickFileButtonAndDrive = [this] (const std::vector<MenuDriver::Step>& steps, const std::function<bool()>& done) {
        for (int attempt = 0; attempt < 5; ++attempt)
        {
            // Waits until the editor really holds keyboard focus before each attempt.
            DialogTestSupport::pumpUntil ([this] { editor->grabKeyboardFocus(); return editor->hasKeyboardFocus (true); });
            MenuDriver driver (steps);
            clickOn ("fileButton_");

            // An attempt counts only when the menu ran every step and the expected effect
            // followed. Otherwise it is retried, at most five times.
            if (driver.ranAllSteps() && done())
                return true;
        }

        return false;
    };

    // Third active entry: "Go to Preset Folder...", past "Save Preset" and "Save Preset As...".
    ASSERT_TRUE (clickFileButtonAndDrive (MenuDriver::pickEntry (3), [this] { return ! openedFiles.isEmpty(); }));
    ASSERT_EQ (openedFiles.size(), 1);
    EXPECT_EQ (openedFiles[0], userRoot());

    // Closed without a pick: nothing happens.
    ASSERT_TRUE (clickFileButtonAndDrive ({ MenuDriver::dismiss() }, [] { return true; }));
    EXPECT_EQ (openedFiles.size(), 1);
    EXPECT_TRUE (openedUrls.isEmpty());
    for (auto* name : { "savePresetBrowser_", "overwritePresetComponent_", "alert_" })
        EXPECT_FALSE (child (name).isVisible()) << name;
}

TEST_F (EditorActions, AboutBoxShowsTheVersionAndClosesOnAPress)
{
    openEditor();

    clickOn ("aboutShowButton_");

    auto& about = child ("aboutContainer_");
    EXPECT_TRUE (about.isVisible());
    EXPECT_TRUE (about.isCurrentlyModal());
    // Shows the version with the build's word size.
    EXPECT_EQ (labelText (about, "versionLabel_"), "1.1.0 (64bit)");

    // A press at a point chosen without regard to the controls beneath still closes the box.
    clickAt ({ 300.0f, 300.0f });
    EXPECT_FALSE (about.isVisible());
}

TEST_F (EditorActions, AboutBoxClosesOnAPressOverATypeShortcutWithoutChangingTheType)
{
    openEditor();
    auto& about = child ("aboutContainer_");

    struct Case
    {
        const char* shortcut;
        int index;
    };

    for (const auto& c : { Case { "type1ShortcutButton_", 0 }, Case { "type2ShortcutButton_", 1 }, Case { "type3ShortcutButton_", 2 } })
    {
        SCOPED_TRACE (c.shortcut);
        // Another type is selected, so a press that reached the shortcut would change it.
        const int otherType = (c.index + 1) % 3;
        *processor->equalizerTypeParameter = otherType;
        clickOn ("aboutShowButton_");
        ASSERT_TRUE (about.isVisible());
        host.changes.clear();

        // While the about box is modal, this press only closes the box and never reaches the
        // shortcut beneath it.
        clickOn (c.shortcut);

        EXPECT_FALSE (about.isVisible());
        EXPECT_FALSE (about.isCurrentlyModal());
        EXPECT_EQ (processor->equalizerTypeParameter->getIndex(), otherType);
        EXPECT_FALSE (host.sawParameter (equalizerType));

        // With the box closed the shortcut works again.
        clickOn (c.shortcut);
        EXPECT_EQ (processor->equalizerTypeParameter->getIndex(), c.index);
    }
}
