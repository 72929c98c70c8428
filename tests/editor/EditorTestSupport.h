#pragma once

// A processor with its editor in a real window, on temporary folders, with the desktop
// launcher replaced by a recorder: the fixture of the editor window and editor action tests.

#include "editor/dialogs/DialogTestSupport.h"

#include "editor/PondrelTX5148AudioProcessorEditor.h"
#include "editor/desktop/MovaraDesktopLauncher.h"
#include "engine/PondrelTX5148AudioProcessor.h"

#include <gtest/gtest.h>

namespace EditorTestSupport
{
// Counts what the processor tells its host.
struct HostRecorder : public juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        changes.push_back ({ index, value });
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override { ++displayUpdates; }

    bool sawParameter (int index) const
    {
        for (auto& c : changes)
            if (c.first == index)
                return true;
        return false;
    }

    std::vector<std::pair<int, float>> changes;
    int displayUpdates = 0;
};

class EditorFixture : public ::testing::Test
{
protected:
    EditorFixture()
    {
        MovaraDesktopLauncher::setLaunchersForTesting ({ [this] (const juce::File& f, MovaraDesktopLauncher::FailureHandler failed) {
                                                            openedFiles.add (f);
                                                            failureHandlers.push_back (std::move (failed));
                                                        },
                                                         [this] (const juce::URL& u, MovaraDesktopLauncher::FailureHandler failed) {
                                                             openedUrls.add (u.toString (false));
                                                             failureHandlers.push_back (std::move (failed));
                                                         } });
        processor = std::make_unique<PondrelTX5148AudioProcessor>();
    }

    ~EditorFixture() override
    {
        closeEditor();
        processor->removeListener (&host);
        processor.reset();
        MovaraDesktopLauncher::setLaunchersForTesting ({});
    }

    // Opens the editor through the processor, as a host does, in a window of its own.
    PondrelTX5148AudioProcessorEditor& openEditor()
    {
        editor.reset (dynamic_cast<PondrelTX5148AudioProcessorEditor*> (processor->createEditorIfNeeded()));
        EXPECT_NE (editor, nullptr);
        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        editor->setVisible (true);
        processor->addListener (&host);
        return *editor;
    }

    // Closes the editor as a host's wrapper does: the processor forgets it first.
    void closeEditor()
    {
        DialogTestSupport::endAllModalStates();

        if (editor != nullptr)
            processor->editorBeingDeleted (editor.get());

        editor.reset();
    }

    template <typename ComponentType = juce::Component>
    ComponentType& child (const juce::String& name)
    {
        auto* c = DialogTestSupport::directChild<ComponentType> (*editor, name);
        if (c == nullptr)
            throw std::runtime_error (("no child " + name).toStdString());
        return *c;
    }

    // A press and release at a point of the editor, through its window, as the mouse does it.
    void clickAt (juce::Point<float> position, juce::ModifierKeys extraModifiers = {})
    {
        auto* peer = editor->getPeer();
        ASSERT_NE (peer, nullptr);
        using Source = juce::MouseInputSource;
        const auto now = juce::Time::currentTimeMillis() + (clickTimeOffset += 1000);
        // Keys held down are read from JUCE's global modifier state, mouse buttons from the event.
        juce::ModifierKeys::currentModifiers = extraModifiers;
        const juce::ModifierKeys down (juce::ModifierKeys::leftButtonModifier);
        peer->handleMouseEvent (Source::InputSourceType::mouse, position, {}, Source::defaultPressure, Source::defaultOrientation, now - 10);
        peer->handleMouseEvent (Source::InputSourceType::mouse, position, down, Source::defaultPressure, Source::defaultOrientation, now);
        peer->handleMouseEvent (Source::InputSourceType::mouse, position, {}, Source::defaultPressure, Source::defaultOrientation, now + 20);
        juce::ModifierKeys::currentModifiers = {};
    }

    void clickOn (const juce::String& childName, juce::ModifierKeys extraModifiers = {})
    {
        clickAt (child (childName).getBounds().getCentre().toFloat(), extraModifiers);
    }

    // One tick of the editor's timer, without waiting for it.
    void tick() { editor->timerCallback(); }

    juce::String presetLabel() { return child<juce::Label> ("presetMenu_").getText(); }

    juce::File userRoot() const { return MovaraFolders::userPresetRoot(); }

    // Writes the processor's current setting as a preset file below the user preset root.
    juce::File writePreset (const juce::String& relativePath)
    {
        const auto file = userRoot().getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        processor->createStateXml (true)->writeTo (file);
        return file;
    }

    float parameterValue (int index) { return processor->getParameters()[index]->getValue(); }

    // Writes a picture of the whole editor to out/<name>.png when PONDREL_EDITOR_SNAPSHOTS is
    // set in the environment, for a person to look at; tests otherwise leave the tree alone.
    void snapshotEditor (const juce::String& name)
    {
        if (juce::SystemStats::getEnvironmentVariable ("PONDREL_EDITOR_SNAPSHOTS", {}).isEmpty())
            return;

        const auto file = juce::File (PONDREL_SOURCE_DIR).getChildFile ("out").getChildFile (name + ".png");
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
    }

    TemporaryFolders folders;
    std::unique_ptr<PondrelTX5148AudioProcessor> processor;
    std::unique_ptr<PondrelTX5148AudioProcessorEditor> editor;
    HostRecorder host;
    juce::Array<juce::File> openedFiles;
    juce::StringArray openedUrls;
    // What each launch was given to call when no program could open its target, in order.
    std::vector<MovaraDesktopLauncher::FailureHandler> failureHandlers;
    juce::int64 clickTimeOffset = 0;
};
} // namespace EditorTestSupport
