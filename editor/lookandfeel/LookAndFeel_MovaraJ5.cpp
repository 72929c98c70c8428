/*
 * Sets a dark colour scheme for JUCE's standard widgets and redraws the ones whose stock look does
 * not fit it. The constructor registers one palette for combo boxes, menus, lists, text fields,
 * labels, the file browser, alert and tooltip windows and toggle buttons. The scroll bar, toggle
 * button and tick box read their colours from the component, so a widget's own colour wins over
 * the scheme. The menu background and up button read the scheme itself, and the level meter uses
 * the constants directly. drawToggleButton hands the box to drawTickBox, which ignores the enabled
 * and highlight flags.
 */
#include "editor/lookandfeel/LookAndFeel_MovaraJ5.h"

namespace
{
const juce::Colour boxBackground (0xff121011);
const juce::Colour darkText (0xff232323);
const juce::Colour scrollBarGrey (0xff353535);
const juce::Colour buttonGrey (0xffaeaeae);
const juce::Colour white (0xffffffff);
// Colours are ARGB, so the 0xe6 alpha leaves the menu background slightly translucent.
const juce::Colour menuBackground (0xe6232323);
const juce::Colour outline (0x73ffffff);

// The same alpha as outline; it is applied to the menu's text colour to draw the menu border.
constexpr juce::uint8 menuOutlineAlpha = 0x73;
constexpr int meterBlocks = 7;
}

// Any colour id not set here keeps the LookAndFeel_V3 default.
LookAndFeel_MovaraJ5::LookAndFeel_MovaraJ5()
{
    setColour (juce::ComboBox::backgroundColourId, boxBackground);
    setColour (juce::ComboBox::textColourId, white);
    setColour (juce::ComboBox::outlineColourId, outline);
    setColour (juce::ComboBox::buttonColourId, white);
    setColour (juce::ComboBox::arrowColourId, white);
    // The focused outline is the plain outline, so focus does not change a combo box's frame; text
    // editors below do the same.
    setColour (juce::ComboBox::focusedOutlineColourId, outline);

    setColour (juce::PopupMenu::backgroundColourId, menuBackground);
    setColour (juce::PopupMenu::textColourId, white);
    // A highlighted menu row inverts to a white background with dark text, as do file list and
    // text selections below.
    setColour (juce::PopupMenu::highlightedBackgroundColourId, white);
    setColour (juce::PopupMenu::highlightedTextColourId, darkText);

    setColour (juce::DirectoryContentsDisplayComponent::highlightColourId, white);
    setColour (juce::DirectoryContentsDisplayComponent::highlightedTextColourId, darkText);
    setColour (juce::DirectoryContentsDisplayComponent::textColourId, white);

    setColour (juce::ListBox::backgroundColourId, boxBackground);
    setColour (juce::ListBox::textColourId, white);
    setColour (juce::ListBox::outlineColourId, outline);

    setColour (juce::TextEditor::backgroundColourId, boxBackground);
    setColour (juce::TextEditor::textColourId, white);
    setColour (juce::TextEditor::highlightColourId, white);
    setColour (juce::TextEditor::highlightedTextColourId, darkText);
    setColour (juce::TextEditor::focusedOutlineColourId, outline);
    setColour (juce::TextEditor::outlineColourId, outline);

    setColour (juce::FileBrowserComponent::currentPathBoxArrowColourId, white);
    setColour (juce::FileBrowserComponent::currentPathBoxBackgroundColourId, boxBackground);
    setColour (juce::FileBrowserComponent::currentPathBoxTextColourId, white);
    setColour (juce::FileBrowserComponent::filenameBoxBackgroundColourId, boxBackground);
    setColour (juce::FileBrowserComponent::filenameBoxTextColourId, white);

    setColour (juce::Label::textColourId, white);
    setColour (juce::Label::backgroundWhenEditingColourId, boxBackground);
    setColour (juce::Label::textWhenEditingColourId, white);
    setColour (juce::Label::outlineWhenEditingColourId, outline);

    setColour (juce::CaretComponent::caretColourId, white);

    // Thumb and track share one grey, and drawScrollbar paints only the thumb.
    setColour (juce::ScrollBar::thumbColourId, scrollBarGrey);
    setColour (juce::ScrollBar::trackColourId, scrollBarGrey);

    // Buttons are light grey with dark text whether on or off, so colour does not show a
    // TextButton's on state.
    setColour (juce::TextButton::buttonColourId, buttonGrey);
    setColour (juce::TextButton::buttonOnColourId, buttonGrey);
    setColour (juce::TextButton::textColourOnId, boxBackground);
    setColour (juce::TextButton::textColourOffId, boxBackground);

    setColour (juce::AlertWindow::backgroundColourId, darkText);
    setColour (juce::AlertWindow::textColourId, white);
    setColour (juce::AlertWindow::outlineColourId, outline);

    setColour (juce::TooltipWindow::backgroundColourId, darkText);
    setColour (juce::TooltipWindow::textColourId, white);
    setColour (juce::TooltipWindow::outlineColourId, outline);

    setColour (juce::BubbleComponent::backgroundColourId, darkText);
    setColour (juce::BubbleComponent::outlineColourId, outline);

    // Toggle labels use the translucent outline colour rather than full white; drawTickBox also
    // uses tickDisabledColourId for every box outline.
    setColour (juce::ToggleButton::textColourId, outline);
    setColour (juce::ToggleButton::tickColourId, white);
    setColour (juce::ToggleButton::tickDisabledColourId, outline);
}

void LookAndFeel_MovaraJ5::drawScrollbar (juce::Graphics& g, juce::ScrollBar& scrollbar, int x, int y, int width, int height,
                                          bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                                          bool isMouseOver, bool isMouseDown)
{
    juce::Path thumb;

    // A zero thumb size leaves the path empty, and nothing is filled.
    if (thumbSize > 0)
    {
        // The thumb spans the bar's full thickness. For example, a vertical bar at x 0, 8 wide,
        // with a 40 px thumb starting at 100 fills the rectangle (0, 100, 8, 40).
        if (isScrollbarVertical)
            thumb.addRectangle ((float) x, (float) thumbStartPosition, (float) width, (float) thumbSize);
        else
            thumb.addRectangle ((float) thumbStartPosition, (float) y, (float) thumbSize, (float) height);
    }

    // Only the thumb is drawn, so the bar reads as a flat strip that lightens a touch under the mouse.
    const auto colour = scrollbar.findColour (juce::ScrollBar::thumbColourId, true)
                            .contrasting ((isMouseOver || isMouseDown) ? 0.05f : 0.0f);

    g.setColour (colour);
    g.fillPath (thumb);
}

void LookAndFeel_MovaraJ5::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                                             bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // The font follows the button height up to 15 px. A 16 px button gets 12 px text and a 13.2 px
    // box; a 30 px button gets 15 px text and a 16.5 px box.
    const float fontSize = juce::jmin (15.0f, (float) button.getHeight() * 0.75f);
    const float tickWidth = fontSize * 1.1f;

    // The box sits 4 px from the left and is centred vertically: for a 30 px button, y = (30 −
    // 16.5) / 2 = 6.75.
    drawTickBox (g, button, 4.0f, ((float) button.getHeight() - tickWidth) * 0.5f, tickWidth, tickWidth,
                 button.getToggleState(), button.isEnabled(),
                 shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);

    // Graphics::setOpacity would replace the colour's own alpha (brightening the translucent
    // text); a disabled button's text is meant to be dimmer, so its alpha is halved instead.
    const auto textColour = button.findColour (juce::ToggleButton::textColourId);
    g.setColour (button.isEnabled() ? textColour : textColour.withMultipliedAlpha (0.5f));
    g.setFont (fontSize);

    // The text starts 10 px past the rounded box width, keeps 2 px clear on the right and wraps to
    // at most 10 lines.
    g.drawFittedText (button.getButtonText(),
                      button.getLocalBounds().withTrimmedLeft (juce::roundToInt (tickWidth) + 10).withTrimmedRight (2),
                      juce::Justification::centredLeft, 10, 0.0f);
}

void LookAndFeel_MovaraJ5::drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y, float w, float h,
                                        bool ticked, bool, bool, bool)
{
    // The box keeps one look whatever the button's state: only the tick tells on from off.
    g.setColour (component.findColour (juce::ToggleButton::tickDisabledColourId));
    g.drawRoundedRectangle (x, y, w, h, 4.0f, 1.0f);

    if (ticked)
    {
        g.setColour (component.findColour (juce::ToggleButton::tickColourId));
        const auto tick = getTickShape (0.75f);
        // The tick is inset 4 px at the sides and 5 px at top and bottom, clamped at zero, so a
        // box under 8 by 10 px gives an empty area rather than a negative one. A 16.5 px box gives
        // 8.5 by 6.5.
        const juce::Rectangle<float> tickArea (x + 4.0f, y + 5.0f, juce::jmax (0.0f, w - 8.0f), juce::jmax (0.0f, h - 10.0f));
        // With preserveProportions false, the tick is stretched to fill the whole area.
        g.fillPath (tick, tick.getTransformToScaleToFit (tickArea, false));
    }
}

// Returns a button allocated with new, which the caller must own.
juce::Button* LookAndFeel_MovaraJ5::createFileBrowserGoUpButton()
{
    auto* goUpButton = new juce::DrawableButton ("up", juce::DrawableButton::ImageOnButtonBackground);

    juce::Path arrowPath;
    // The arrow runs upward from (50, 100) to (50, 0), with a 40-wide shaft and a head 100 wide
    // and 50 long.
    arrowPath.addArrow ({ 50.0f, 100.0f, 50.0f, 0.0f }, 40.0f, 100.0f, 50.0f);

    juce::DrawablePath arrowImage;
    arrowImage.setFill (findColour (juce::TextButton::textColourOnId));
    arrowImage.setPath (arrowPath);

    // DrawableButton keeps its own copies of the images, so the local arrowImage may safely go out
    // of scope.
    goUpButton->setImages (&arrowImage);
    return goUpButton;
}

void LookAndFeel_MovaraJ5::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));

    // The 1 px border uses the current menu text colour at the outline's alpha, so it follows any
    // change to that text colour.
    g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha (menuOutlineAlpha));
    g.drawRect (0, 0, width, height, 1);
}

void LookAndFeel_MovaraJ5::drawLevelMeter (juce::Graphics& g, int width, int height, float level)
{
    // The meter's colours come from the constants, not from findColour, so colour settings on the
    // meter are ignored.
    g.setColour (boxBackground);
    g.fillRect (0, 0, width, height);
    g.setColour (outline);
    g.drawRect (0, 0, width, height, 1);

    // Seven cells share the width inside a 2 px margin on each side: a 74 px meter gives cells of
    // (74 − 4) / 7 = 10 px.
    const float cellWidth = (float) (width - 4) / (float) meterBlocks;
    // Level is read on a 0 to 1 scale. A level of 0.6 gives 4.2, which rounds to 4 lit cells; a
    // level above 1 still lights at most the seven cells that exist.
    const int lit = juce::roundToInt (level * (float) meterBlocks);

    for (int i = 0; i < meterBlocks; ++i)
    {
        // The last block lights red: it warns that the level has reached the top.
        if (i >= lit)
            g.setColour (juce::Colour (0x80ffffff));
        else if (i == meterBlocks - 1)
            g.setColour (juce::Colour (0xffff0000));
        else
            g.setColour (white);

        // Each cell is inset 3% of its width and filled 94% wide, leaving a 6% gap between
        // neighbours; a 10 px cell covers 0.3 to 9.7 px past its start.
        g.fillRect (2.0f + (float) i * cellWidth + 0.03f * cellWidth, 2.0f,
                    0.94f * cellWidth, (float) height - 4.0f);
    }
}
