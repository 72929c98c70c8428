/*
 * Declares the editor's dark look and feel. Its constructor sets the colour scheme, and its
 * overrides draw scroll bars, toggle buttons, tick boxes, popup menu backgrounds and level meters
 * and build the file browser's up button.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor-wide dark scheme for JUCE's standard widgets (menus, lists, text fields, file
// browser, scroll bars, toggle buttons).
class LookAndFeel_MovaraJ5 : public juce::LookAndFeel_V3
{
public:
    LookAndFeel_MovaraJ5();

    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height,
                        bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                        bool isMouseOver, bool isMouseDown) override;

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&,
                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h,
                      bool ticked, bool isEnabled,
                      bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    // Returns a newly allocated button that the caller must own.
    juce::Button* createFileBrowserGoUpButton() override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;

    void drawLevelMeter (juce::Graphics&, int width, int height, float level) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeel_MovaraJ5)
};
