/*
 * Tests of the editor in its window, opened through EditorFixture, with ControlLayoutTable as the
 * expected layout and the embedded pictures as the expected faces. Most tests set the processor's
 * programs, parameters or its valuesChanged, presetChanged and channelChanged flags directly. They
 * then call tick() to run one timer callback and read back the controls and the preset label.
 * Opening sets the three flags and a tick clears them, but a preset or channel change is applied
 * only on a tick that also sees valuesChanged. Further tests cover the editor's look and feel, its
 * settings file and its copying of factory presets.
 */
#include "editor/EditorTestSupport.h"

#include "editor/controls/MovaraVerticalSwitchJ5.h"
#include "editor/lookandfeel/LookAndFeel_MovaraJ5.h"
#include "editor/presets/MovaraSettingsFile.h"

#include "PondrelPictures.h"
#include "support/ControlLayoutTable.h"

using EditorTestSupport::EditorFixture;

namespace
{
// Parameter indices as the processor numbers them: freqLevel1 is 2, so with freqLevel7 pinned to 8
// the seven frequency levels take 2 to 8 and level follows at 9.
enum ParameterIndex
{
    onBypass,
    equalizerType,
    freqLevel1,
    freqLevel7 = 8,
    level = 9
};

// The eight faders checked together for style and double-click return; levelKnob_ is among them
// and is checked as a vertical slider like the rest.
const char* const faderNames[] = { "slider1Fader_", "slider2Fader_", "slider3Fader_", "slider4Fader_",
                                   "slider5Fader_", "slider6Fader_", "slider7Fader_", "levelKnob_" };

// True when the desktop's default look and feel is not a LookAndFeel_MovaraJ5, which is how the
// tests see whether an open editor still has its own look and feel installed as the default.
bool isJucesOwnLookAndFeel()
{
    return dynamic_cast<LookAndFeel_MovaraJ5*> (&juce::Desktop::getInstance().getDefaultLookAndFeel()) == nullptr;
}

// Cuts one frame out of a picture whose frames are stacked top to bottom: for abCopyAToBImage, 48
// pixels high in two frames, h is 24 and frame 0 is rows 0 to 23.
juce::Image pictureFrame (const char* data, int size, int frame, int numFrames)
{
    const auto strip = juce::ImageFileFormat::loadFrom (data, (size_t) size);
    const int h = strip.getHeight() / numFrames;
    return strip.getClippedImage ({ 0, frame * h, strip.getWidth(), h });
}
} // namespace

using EditorWindow = EditorFixture;

TEST_F (EditorWindow, HasItsChildrenInStackingOrder)
{
    // The editor's own children, then the layer that takes the click closing a popup menu:
    // transparent, over everything.
    const auto& expected = ControlLayoutTable::controls;
    const int numControls = (int) std::size (expected);

    auto& e = openEditor();

    EXPECT_EQ (e.getWidth(), 325);
    EXPECT_EQ (e.getHeight(), 454);
    EXPECT_FALSE (e.isResizable());
    ASSERT_EQ (e.getNumChildComponents(), numControls + 1);

    // Child index is stacking order, so the loop checks order as well as names, bounds and which
    // controls show at start.
    for (int i = 0; i < numControls; ++i)
    {
        auto* c = e.getChildComponent (i);
        EXPECT_EQ (c->getName(), juce::String (expected[i].name)) << "child " << i;
        EXPECT_EQ (c->getBounds(), expected[i].bounds) << expected[i].name;
        EXPECT_EQ (c->isVisible(), expected[i].shownAtStart) << expected[i].name;
    }

    // The catcher is the child after the table's controls, the last one, which puts it above every
    // control over the editor's whole area.
    auto* catcher = e.getChildComponent (numControls);
    EXPECT_EQ (catcher->getName(), juce::String ("menuDismissClickCatcher"));
    EXPECT_EQ (catcher->getBounds(), e.getLocalBounds());
    EXPECT_TRUE (catcher->isVisible());

    for (auto* name : faderNames)
    {
        auto& fader = child<juce::Slider> (name);
        EXPECT_EQ (fader.getSliderStyle(), juce::Slider::LinearVertical) << name;
        EXPECT_TRUE (fader.isDoubleClickReturnEnabled()) << name;
        EXPECT_EQ (fader.getDoubleClickReturnValue(), 0.5) << name;
    }

    auto& typeKnob = child<MovaraVerticalSwitchJ5> ("typeKnob_");
    EXPECT_EQ (typeKnob.getNumStates(), 3);
    EXPECT_EQ (typeKnob.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_EQ (child<juce::Label> ("presetMenu_").findColour (juce::Label::textColourId), juce::Colour (0xff000000));
}

TEST_F (EditorWindow, OpensOnTheProcessorsCurrentState)
{
    // Channel 1 with a preset path of its own lets the test tell from the A/B button and the label
    // that the editor read the active channel rather than channel 0.
    auto& program = processor->programs[0];
    program.activeChannel = 1;
    program.presetPath[1] = "Keys/Soft.mtxp";
    processor->setParameterNotifyingHost (onBypass, 0.0f);
    processor->setParameterNotifyingHost (equalizerType, 1.0f);
    processor->setParameterNotifyingHost (freqLevel1, 0.25f);
    processor->setParameterNotifyingHost (level, 0.75f);
    writePreset ("Keys/Soft.mtxp");
    processor->valuesChanged = processor->presetChanged = processor->channelChanged = false;

    openEditor();

    // The constructor sets the controls it owns the state of, and asks the first tick for the rest.
    EXPECT_FALSE (child<juce::Button> ("bypassButton_").getToggleState());
    EXPECT_TRUE (child<juce::Button> ("abButton_").getToggleState());
    EXPECT_EQ (child<MovaraVerticalSwitchJ5> ("typeKnob_").getValue(), 1.0);
    EXPECT_FLOAT_EQ ((float) child<juce::Slider> ("slider1Fader_").getValue(), 0.25f);
    EXPECT_FLOAT_EQ ((float) child<juce::Slider> ("levelKnob_").getValue(), 0.75f);
    // The flags were cleared before opening, so the editor set all three again, which is how the
    // first tick comes to refresh the label and channel.
    EXPECT_TRUE (processor->valuesChanged.load());
    EXPECT_TRUE (processor->presetChanged.load());
    EXPECT_TRUE (processor->channelChanged.load());

    tick();

    EXPECT_EQ (presetLabel(), "Soft");
    EXPECT_FALSE (processor->valuesChanged.load());
    EXPECT_FALSE (processor->presetChanged.load());
    EXPECT_FALSE (processor->channelChanged.load());
    // The host listener is added in openEditor after the constructor, so this sees only what the
    // tick did.
    EXPECT_TRUE (host.changes.empty()) << "refreshing the controls must not change a parameter";
}

TEST_F (EditorWindow, TypeSwitchFollowsTheTypeParameter)
{
    openEditor();
    auto& typeKnob = child<MovaraVerticalSwitchJ5> ("typeKnob_");

    // Three types mapped onto the switch's 0 to 1 range: type 2 gives 1.0, type 1 gives 0.5, type
    // 0 gives 0.0.
    for (const auto& [index, expected] : { std::pair { 2, 1.0 }, { 1, 0.5 }, { 0, 0.0 } })
    {
        *processor->equalizerTypeParameter = index;
        tick();
        EXPECT_EQ (typeKnob.getValue(), expected) << "type " << index;
    }
}

TEST_F (EditorWindow, ControlsFollowAutomationAndMarkThePresetOnce)
{
    writePreset ("Init.mtxp");
    openEditor();
    tick();
    ASSERT_EQ (presetLabel(), "Init");

    processor->setParameterNotifyingHost (freqLevel7, 0.9f);
    processor->setParameterNotifyingHost (onBypass, 0.0f);
    tick();

    EXPECT_FLOAT_EQ ((float) child<juce::Slider> ("slider7Fader_").getValue(), 0.9f);
    EXPECT_FALSE (child<juce::Button> ("bypassButton_").getToggleState());
    // Values moved away from the preset file's mark the name with one asterisk; the ticks below
    // show that further changes keep a single one.
    EXPECT_EQ (presetLabel(), "Init*");

    processor->setParameterNotifyingHost (freqLevel7, 0.8f);
    tick();
    tick();
    EXPECT_EQ (presetLabel(), "Init*");
}

TEST_F (EditorWindow, PresetAndChannelChangesWaitForValuesChanged)
{
    writePreset ("Init.mtxp");
    writePreset ("Other.mtxp");
    openEditor();
    // Four ticks use up the work the editor does after opening, including the label re-checks that
    // follow a preset change, so the next tick sees only the flags set below.
    tick();
    tick();
    tick();
    tick();

    auto& program = processor->programs[0];
    program.activeChannel = 1;
    program.presetPath[1] = "Other.mtxp";
    processor->presetChanged = true;
    processor->channelChanged = true;
    tick();

    EXPECT_EQ (presetLabel(), "Init");
    EXPECT_FALSE (child<juce::Button> ("abButton_").getToggleState());

    processor->valuesChanged = true;
    // presetChanged and channelChanged alone changed nothing; with valuesChanged also set, one
    // tick applies the waiting preset and channel and clears both flags.
    tick();

    EXPECT_EQ (presetLabel(), "Other");
    EXPECT_TRUE (child<juce::Button> ("abButton_").getToggleState());
    EXPECT_FALSE (processor->presetChanged.load());
    EXPECT_FALSE (processor->channelChanged.load());
}

TEST_F (EditorWindow, CopyButtonFaceFollowsTheActiveSetting)
{
    // Frame 0 of each copy-button strip; the assert below makes sure the comparisons can tell the
    // two faces apart.
    const auto aToB = pictureFrame (PondrelPictures::abCopyAToBImage_png, PondrelPictures::abCopyAToBImage_pngSize, 0, 2);
    const auto bToA = pictureFrame (PondrelPictures::abCopyBToAImage_png, PondrelPictures::abCopyBToAImage_pngSize, 0, 2);
    ASSERT_FALSE (DialogTestSupport::samePixels (aToB, bToA)) << "the two faces must differ for this test";

    auto face = [this] {
        auto& button = child ("abCopyButton_");
        return button.createComponentSnapshot (button.getLocalBounds(), false);
    };

    openEditor();
    EXPECT_TRUE (DialogTestSupport::samePixels (face(), aToB));

    // Channel 1 turns the copy button to its B-to-A face; valuesChanged is set along with
    // channelChanged since a tick applies a channel change only alongside it.
    processor->programs[0].activeChannel = 1;
    processor->channelChanged = processor->valuesChanged = true;
    tick();
    EXPECT_TRUE (DialogTestSupport::samePixels (face(), bToA));

    processor->programs[0].activeChannel = 0;
    processor->channelChanged = processor->valuesChanged = true;
    tick();
    EXPECT_TRUE (DialogTestSupport::samePixels (face(), aToB));
    EXPECT_FALSE (child<juce::Button> ("abButton_").getToggleState());
}

TEST_F (EditorWindow, PresetLabelIsRecheckedOnThreeTicksAfterAPresetChange)
{
    const auto preset = writePreset ("Init.mtxp");
    const auto sameValues = preset.loadFileAsString();
    // Changes the stored level from 0.5 to 0.9 in the file's text; the assert proves the
    // replacement matched, so the label changes below come from the file itself.
    const auto otherValues = sameValues.replace ("<Value property=\"level\" type=\"number\">0.50000", "<Value property=\"level\" type=\"number\">0.90000");
    ASSERT_NE (sameValues, otherValues);

    openEditor();

    tick(); // handles presetChanged and re-checks once: first re-check
    EXPECT_EQ (presetLabel(), "Init");

    // The editor reads the file again on the two ticks after that and compares it with the current
    // values; on the fourth tick it no longer looks, so the edit goes unnoticed.
    preset.replaceWithText (otherValues);
    tick(); // second re-check
    EXPECT_EQ (presetLabel(), "Init*");

    preset.replaceWithText (sameValues);
    tick(); // third re-check
    EXPECT_EQ (presetLabel(), "Init");

    preset.replaceWithText (otherValues);
    tick(); // no more
    EXPECT_EQ (presetLabel(), "Init");

    // A new preset change starts the count again.
    processor->presetChanged = processor->valuesChanged = true;
    // This tick handles the new change and re-checks the edited file, which now differs from the
    // values.
    tick();
    EXPECT_EQ (presetLabel(), "Init*");
}

TEST_F (EditorWindow, DrawsItsBackgroundOverBlack)
{
    openEditor();
    tick();
    snapshotEditor ("editor-default");
    const auto background = juce::ImageFileFormat::loadFrom (PondrelPictures::editorBackground_png, (size_t) PondrelPictures::editorBackground_pngSize);

    juce::Image drawn (juce::Image::ARGB, 325, 454, true);
    {
        juce::Graphics g (drawn);
        editor->paint (g);
    }

    // Each sample must be black with the background picture laid over it, which for an opaque
    // picture, as the picture tests require, is the picture's own pixel.
    for (auto p : { juce::Point<int> { 1, 1 }, { 160, 100 }, { 300, 440 }, { 20, 300 } })
        EXPECT_EQ (drawn.getPixelAt (p.x, p.y), juce::Colour (0xff000000).overlaidWith (background.getPixelAt (p.x, p.y)))
            << p.x << ", " << p.y;
}

//==============================================================================
TEST_F (EditorWindow, IsTheDefaultLookAndFeelWhileOpenAndWritesSettingsWhenClosed)
{
    const auto settings = MovaraFolders::settingsFile();
    ASSERT_FALSE (settings.exists());

    openEditor();
    EXPECT_FALSE (isJucesOwnLookAndFeel());

    closeEditor();
    EXPECT_TRUE (isJucesOwnLookAndFeel());
    ASSERT_TRUE (settings.existsAsFile()) << "written even when nothing changed";

    // Both start true, so reading false proves the file holds false for each.
    bool v100 = true, v110 = true;
    MovaraSettingsFile::read (settings, v100, v110);
    EXPECT_FALSE (v100);
    EXPECT_FALSE (v110);
}

TEST_F (EditorWindow, ClosingOneOfTwoEditorsRestoresJucesLookAndFeel)
{
    PondrelTX5148AudioProcessor secondProcessor;
    openEditor();
    auto second = std::unique_ptr<juce::AudioProcessorEditor> (secondProcessor.createEditorIfNeeded());

    closeEditor();
    EXPECT_TRUE (isJucesOwnLookAndFeel()) << "even though the second editor is still open";

    // Closed in the same order as closeEditor: the processor forgets the editor before it is
    // deleted.
    secondProcessor.editorBeingDeleted (second.get());
    second.reset();
    EXPECT_TRUE (isJucesOwnLookAndFeel());
}

TEST_F (EditorWindow, InstallsFactoryPresetsOnceAndRecordsThem)
{
    const auto factory = MovaraFolders::factoryPresetRoot();
    // The contents of a version folder land directly below the user root, without the version
    // folder; the All folder is not copied at all.
    factory.getChildFile ("Ver.1.0.0/Guitar").createDirectory();
    factory.getChildFile ("Ver.1.0.0/Guitar/Crunch.mtxp").replaceWithText ("<movaraPatch/>");
    factory.getChildFile ("All").createDirectory();
    factory.getChildFile ("All/Everything.mtxp").replaceWithText ("<movaraPatch/>");

    openEditor();
    EXPECT_TRUE (userRoot().getChildFile ("Guitar/Crunch.mtxp").existsAsFile());
    EXPECT_FALSE (userRoot().getChildFile ("Everything.mtxp").exists());
    closeEditor();

    // Starting values opposite to the test above, so the read must set the first flag true and the
    // second false.
    bool v100 = false, v110 = true;
    MovaraSettingsFile::read (MovaraFolders::settingsFile(), v100, v110);
    EXPECT_TRUE (v100);
    EXPECT_FALSE (v110);

    // Recorded: a deleted copy is not brought back by the next editor.
    userRoot().getChildFile ("Guitar/Crunch.mtxp").deleteFile();
    openEditor();
    EXPECT_FALSE (userRoot().getChildFile ("Guitar/Crunch.mtxp").exists());
}
