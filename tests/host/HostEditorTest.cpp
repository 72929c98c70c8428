// The built plug-in in a host: loaded through JUCE's VST3 hosting, its editor shown in a window,
// clicked as a user clicks it, and the parameter changes seen from the host's side.
// Needs an X server with a window manager (xvfb-run with openbox).
#include "HostedPluginFixture.h"
#include "support/ControlLayoutTable.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
using MessagePumping::pump;
using MessagePumping::pumpUntil;

// Where the editor's controls sit in its window. The plug-in's components live in its own copy
// of JUCE, out of the host's reach, so the host test finds them by their place.
juce::Point<int> centreOf (const juce::String& componentName)
{
    return ControlLayoutTable::control (componentName).bounds.getCentre();
}

class HostEditor : public HostedPluginFixture
{
protected:
    void SetUp() override
    {
        if (! HostEditorX11::isAvailable())
            GTEST_SKIP() << "no X server";

        ASSERT_NO_FATAL_FAILURE (loadPlugin());
        plugin->prepareToPlay (sampleRate, blockSize);
        ASSERT_NO_FATAL_FAILURE (showEditor());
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
