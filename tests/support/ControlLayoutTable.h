#pragma once

// Where the editor's children sit in its 325 x 454 window, and which picture each one draws:
// the one table that the editor, picture and host tests hold the editor against.

#include <juce_graphics/juce_graphics.h>

#include <stdexcept>

namespace ControlLayoutTable
{
struct Control
{
    const char* name; // the component's name, that of its member
    juce::Rectangle<int> bounds;
    bool shownAtStart;        // the four overlays wait hidden until something opens them
    const char* picture;      // what the control draws, or null: an invisible hot spot or an overlay
    int frames;               // frames of the picture, stacked vertically
    const char* otherPicture; // the second face of a control that changes its picture, or null
};

inline constexpr int editorWidth = 325;
inline constexpr int editorHeight = 454;

// Bottom to top, in the order the editor stacks them. The about box lies above the type
// shortcuts, so that a press on their places while it is open reaches the box.
inline const Control controls[] = {
    { "fileButton_", { 4, 3, 60, 29 }, true, "fileButtonImage", 2, nullptr },
    { "presetDecButton_", { 262, 3, 29, 29 }, true, "presetDecButtonImage", 2, nullptr },
    { "presetIncButton_", { 291, 3, 29, 29 }, true, "presetIncButtonImage", 2, nullptr },
    { "presetMenu_", { 67, 3, 192, 26 }, true, nullptr, 0, nullptr },
    { "abButton_", { 105, 37, 37, 19 }, true, "abButtonImage", 2, nullptr },
    { "abCopyButton_", { 165, 33, 70, 24 }, true, "abCopyAToBImage", 2, "abCopyBToAImage" },
    { "bypassButton_", { 238, 357, 55, 96 }, true, "bypassFootswitchStrip", 4, nullptr },
    { "typeKnob_", { 37, 314, 43, 71 }, true, "typeSwitchStrip", 3, nullptr },
    { "slider1Fader_", { 38, 114, 25, 165 }, true, "slider1FaderStrip", 101, nullptr },
    { "slider2Fader_", { 69, 114, 25, 165 }, true, "slider2FaderStrip", 101, nullptr },
    { "slider3Fader_", { 99, 114, 25, 165 }, true, "slider3FaderStrip", 101, nullptr },
    { "slider4Fader_", { 130, 114, 25, 165 }, true, "slider4FaderStrip", 101, nullptr },
    { "slider5Fader_", { 160, 114, 25, 165 }, true, "slider5FaderStrip", 101, nullptr },
    { "slider6Fader_", { 191, 114, 25, 165 }, true, "slider6FaderStrip", 101, nullptr },
    { "slider7Fader_", { 221, 114, 25, 165 }, true, "slider7FaderStrip", 101, nullptr },
    { "levelKnob_", { 261, 114, 25, 165 }, true, "levelFaderStrip", 101, nullptr },
    { "aboutShowButton_", { 13, 379, 112, 65 }, true, nullptr, 0, nullptr },
    { "type1ShortcutButton_", { 92, 314, 42, 12 }, true, nullptr, 0, nullptr },
    { "type2ShortcutButton_", { 92, 332, 30, 12 }, true, nullptr, 0, nullptr },
    { "type3ShortcutButton_", { 92, 353, 30, 12 }, true, nullptr, 0, nullptr },
    { "aboutContainer_", { 0, 0, editorWidth, editorHeight }, false, nullptr, 0, nullptr },
    { "savePresetBrowser_", { 0, 0, editorWidth, editorHeight }, false, nullptr, 0, nullptr },
    { "overwritePresetComponent_", { 0, 0, editorWidth, editorHeight }, false, nullptr, 0, nullptr },
    { "alert_", { 0, 0, editorWidth, editorHeight }, false, nullptr, 0, nullptr },
};

inline const Control& control (const juce::String& name)
{
    for (const auto& c : controls)
        if (name == c.name)
            return c;

    throw std::out_of_range ("no control named " + name.toStdString());
}
} // namespace ControlLayoutTable
