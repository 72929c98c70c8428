// The built plug-in in a host: loaded through JUCE's VST3 hosting, its editor shown in a window,
// clicked as a user clicks it, and the parameter changes seen from the host's side.
// Needs an X server with a window manager (xvfb-run with openbox).
#include "HostEditorX11.h"
#include "support/MessagePumping.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <cstdlib>

namespace
{
using MessagePumping::pump;
using MessagePumping::pumpUntil;

template <typename ComponentType>
ComponentType* findDescendant (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* typed = dynamic_cast<ComponentType*> (child))
            return typed;

        if (auto* found = findDescendant<ComponentType> (*child))
            return found;
    }

    return nullptr;
}

// Where the editor's controls sit in its window. The plug-in's components live in its own copy
// of JUCE, out of the host's reach, so the host test finds them by their place.
juce::Point<int> centreOf (const juce::String& componentName)
{
    static const std::map<juce::String, juce::Rectangle<int>> bounds {
        { "bypassButton_", { 238, 357, 55, 96 } },
        { "abButton_", { 105, 37, 37, 19 } },
        { "slider3Fader_", { 99, 114, 25, 165 } },
        { "type3ShortcutButton_", { 92, 353, 30, 12 } },
    };

    return bounds.at (componentName).getCentre();
}

// A fresh home folder, so that the plug-in's preset and settings folders land in it.
struct TemporaryHome
{
    TemporaryHome()
    {
        if (const char* home = std::getenv ("HOME"))
            previous = home;

        folder.createDirectory();
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~TemporaryHome()
    {
        setenv ("HOME", previous.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    juce::String previous;
    juce::File folder { juce::File::createTempFile ("pondrel-host-home") };
};

class HostEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! HostEditorX11::isAvailable())
            GTEST_SKIP() << "no X server";

        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, PONDREL_VST3_BUNDLE);
        ASSERT_EQ (found.size(), 1);

        juce::String error;
        plugin = format.createInstanceFromDescription (*found[0], 44100.0, 512, error);
        ASSERT_NE (plugin, nullptr) << error;
        plugin->prepareToPlay (44100.0, 512);

        window = std::make_unique<juce::DocumentWindow> ("Pondrel TX5148", juce::Colours::black, 0);
        window->setUsingNativeTitleBar (true);
        window->setContentNonOwned (plugin->createEditorIfNeeded(), true);
        window->setTopLeftPosition (60, 60);
        window->setVisible (true);

        auto* embedding = findDescendant<juce::XEmbedComponent> (*window);
        ASSERT_NE (embedding, nullptr);
        const auto hostWindow = embedding->getHostWindowID();
        ASSERT_TRUE (pumpUntil ([&] { return (pluginWindow = HostEditorX11::findDescendantOfSize (hostWindow, 325, 454)) != 0; }, 5000))
            << "the plug-in's window did not appear";
        pump (500);
    }

    void TearDown() override
    {
        closeEditor();
        plugin.reset();
        pump (100);
    }

    // As a host closes the view: the window goes, and the plug-in's editor with it.
    void closeEditor()
    {
        if (window != nullptr)
        {
            auto* editor = dynamic_cast<juce::AudioProcessorEditor*> (window->getContentComponent());
            window->clearContentComponent();

            if (editor != nullptr)
            {
                plugin->editorBeingDeleted (editor);
                delete editor;
            }
        }

        window.reset();
    }

    juce::AudioProcessorParameter& parameter (const juce::String& name)
    {
        for (auto* p : plugin->getParameters())
            if (p->getName (100) == name)
                return *p;

        throw std::runtime_error (("no parameter " + name).toStdString());
    }

    bool becomes (const juce::String& name, float expected, float tolerance = 1.0e-4f)
    {
        auto& p = parameter (name);
        return pumpUntil ([&] { return std::abs (p.getValue() - expected) <= tolerance; }, 3000);
    }

    void click (const juce::String& componentName) { HostEditorX11::click (pluginWindow, centreOf (componentName)); }

    TemporaryHome home;
    juce::VST3PluginFormat format;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<juce::DocumentWindow> window;
    HostEditorX11::WindowId pluginWindow = 0;
};
} // namespace

TEST_F (HostEditor, ClicksOnTheEditorReachTheHostAsParameterChanges)
{
    ASSERT_FLOAT_EQ (parameter ("onBypass").getValue(), 1.0f);
    ASSERT_FLOAT_EQ (parameter ("equalizerType").getValue(), 0.0f);

    click ("bypassButton_");
    EXPECT_TRUE (becomes ("onBypass", 0.0f)) << "the footswitch turns the equaliser off";

    click ("type3ShortcutButton_");
    EXPECT_TRUE (becomes ("equalizerType", 1.0f)) << "\"Wide\"";

    // Three quarters down the fader's travel (y 12 to 141 of its 165 pixels).
    HostEditorX11::click (pluginWindow, { 99 + 12, 114 + 12 + 97 });
    EXPECT_TRUE (becomes ("freqLevel3", 1.0f - 97.0f / 129.0f, 1.0e-3f));

    // Setting B still holds the defaults: switching to it brings them all back.
    click ("abButton_");
    EXPECT_TRUE (becomes ("onBypass", 1.0f));
    EXPECT_TRUE (becomes ("equalizerType", 0.0f));
    EXPECT_TRUE (becomes ("freqLevel3", 0.5f));
}

TEST_F (HostEditor, ClosingTheEditorWritesTheSettingsFileInTheUsersDocuments)
{
    const auto settings = home.folder.getChildFile ("Documents/Movara/Settings/PondrelTX5148.setting");
    EXPECT_FALSE (settings.exists());

    closeEditor();

    EXPECT_TRUE (settings.existsAsFile());
    EXPECT_TRUE (settings.loadFileAsString().contains ("<PresetProperties v100Copied="));
}

TEST_F (HostEditor, WindowShowsTheEditorAndIsWrittenToAPicture)
{
    click ("bypassButton_");
    ASSERT_TRUE (becomes ("onBypass", 0.0f));
    pump (300); // the editor's timer redraws the footswitch

    const auto shot = HostEditorX11::capture (pluginWindow);
    ASSERT_TRUE (shot.isValid());
    EXPECT_EQ (shot.getWidth(), 325);
    EXPECT_EQ (shot.getHeight(), 454);

    // Not a blank window: the panel's pictures are on it.
    std::set<juce::uint32> colours;
    for (int y = 0; y < shot.getHeight(); y += 7)
        for (int x = 0; x < shot.getWidth(); x += 7)
            colours.insert (shot.getPixelAt (x, y).getARGB());
    EXPECT_GT (colours.size(), 8u);

    const auto out = juce::File (PONDREL_TEST_DATA_DIR).getParentDirectory().getParentDirectory().getChildFile ("out").getChildFile ("editor.png");
    out.getParentDirectory().createDirectory();
    out.deleteFile();
    juce::FileOutputStream stream (out);
    ASSERT_TRUE (stream.openedOk());
    EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (shot, stream));
}
