/*
 * Checks the overwrite prompt the editor shows before saving over an existing preset. The fixture
 * saves Keys/Soft.mtxp and then raises band 1, so the file no longer matches the processor. After
 * that it hosts the prompt in a desktop window and counts the processor's change notifications. OK
 * must rewrite the file and point the menu and processor at its relative path, CANCEL must leave
 * both alone, and a prompt without a processor must only close.
 */
#include "editor/dialogs/DialogTestSupport.h"

#include "editor/dialogs/MovaraOverwriteComponent.h"
#include "editor/presets/MovaraPresetMenu.h"
#include "editor/presets/PresetFileAccess.h"
#include "engine/PondrelTX5148AudioProcessor.h"

using namespace DialogTestSupport;

namespace
{
struct HostDisplayCounter : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    // Counts every change call whatever its details; the tests only need to know that at least one
    // reached the host.
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override { ++count; }
    int count = 0;
};

// The editor's overwrite prompt over a preset root holding Keys/Soft.mtxp, written before the
// first band was raised: the current values differ from the file.
class DialogOverwrite : public ::testing::Test
{
protected:
    // The order matters: the file is saved first and only then is band 1 changed, so the file
    // holds the older values.
    DialogOverwrite()
    {
        root.createDirectory();
        presetMenu.setRootFolder (root.getFullPathName());
        presetMenu.setWildcard ("*.mtxp");
        presetMenu.savePreset (&processor, target.getFullPathName());
        *processor.freqLevel1Parameter = 0.8f;

        host.addChildComponent (prompt);
        prompt.setBounds (0, 0, 325, 454);
        prompt.setParentIsModal (false);
        // The prompt writes to the full path, while the message only shows the path relative to
        // the root.
        prompt.targetPath_ = target.getFullPathName();
        prompt.setMessage ("Are you sure you want to overwrite this preset?\n\n\"" + relativePath + "\"");
        // The listener is added after the setup's save and parameter change, and the test resets
        // the count anyway before clicking.
        processor.addListener (&hostDisplay);
    }

    ~DialogOverwrite() override { processor.removeListener (&hostDisplay); }

    bool fileDiffersFromCurrentValues()
    {
        const auto xml = PresetFileAccess::parsePresetFile (root, target);
        // A file that is missing or does not parse counts as differing, so it can never pass the
        // "OK rewrote it" check.
        return xml == nullptr || processor.isPresetDifferent (xml.get());
    }

    void click (const juce::String& name)
    {
        directChild<juce::Button> (prompt, name)->triggerClick();
        // Closing may be asynchronous, so this pumps messages until the prompt hides (three
        // seconds at most) and reports a timeout without stopping the test.
        EXPECT_TRUE (pumpUntil ([this] { return ! prompt.isVisible(); }));
    }

    // Declared first, so it is constructed before root asks for the user preset root, and
    // destroyed after every other member.
    TemporaryFolders folders;
    juce::File root { MovaraFolders::userPresetRoot() };
    juce::String relativePath { juce::String ("Keys") + juce::File::getSeparatorString() + "Soft.mtxp" };
    juce::File target { root.getChildFile (relativePath) };
    PondrelTX5148AudioProcessor processor;
    MovaraPresetMenu presetMenu { "presetMenu_" };
    HostDisplayCounter hostDisplay;
    HostWindow host;
    // Declared after the processor, the menu and the host, so the pointers it takes are to objects
    // that already exist and outlive it.
    MovaraOverwriteComponent prompt { "overwritePresetComponent_", &processor, &presetMenu };
};
}

TEST_F (DialogOverwrite, OkRewritesTheFileAndTellsProcessorAndHost)
{
    ASSERT_TRUE (target.existsAsFile());
    ASSERT_TRUE (fileDiffersFromCurrentValues());
    // A path other than the target's, so the later check proves that OK set it.
    processor.setCurrentPresetPath ("Init.mtxp");

    prompt.show (2, MovaraAlertComponent::alertWarning);
    snapshot (prompt, "overwrite-prompt");
    // Reset after show and snapshot, so only notifications caused by OK are counted.
    hostDisplay.count = 0;
    click ("OK");

    EXPECT_FALSE (fileDiffersFromCurrentValues());
    EXPECT_EQ (presetMenu.getCurrentPath(), relativePath);
    EXPECT_EQ (presetMenu.getText(), juce::String ("Soft"));
    EXPECT_EQ (processor.getCurrentPresetPath(), relativePath);
    EXPECT_GE (hostDisplay.count, 1);
    EXPECT_FALSE (isModal (prompt));
}

TEST_F (DialogOverwrite, CancelChangesNothing)
{
    const auto before = target.loadFileAsString();
    processor.setCurrentPresetPath ("Init.mtxp");

    prompt.show (2, MovaraAlertComponent::alertWarning);
    click ("CANCEL");

    EXPECT_EQ (target.loadFileAsString(), before);
    EXPECT_EQ (processor.getCurrentPresetPath(), juce::String ("Init.mtxp"));
}

TEST_F (DialogOverwrite, WithoutProcessorOrMenuOkOnlyCloses)
{
    const auto before = target.loadFileAsString();
    // A null processor: OK then has nothing to save from, so the file must stay byte for byte the
    // same.
    MovaraOverwriteComponent lonely ("overwritePresetComponent_", nullptr, &presetMenu);
    host.addChildComponent (lonely);
    lonely.targetPath_ = target.getFullPathName();

    lonely.show (2, MovaraAlertComponent::alertWarning);
    directChild<juce::Button> (lonely, "OK")->triggerClick();
    EXPECT_TRUE (pumpUntil ([&] { return ! lonely.isVisible(); }));
    EXPECT_EQ (target.loadFileAsString(), before);
}
