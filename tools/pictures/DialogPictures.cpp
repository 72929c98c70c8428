/*
 * Draws the dialog artwork: full-screen transparent overlays in which only a fixed box is painted
 * (panel rows, title caption, alert icons), a fully painted browser background, and two-frame
 * button faces stacked vertically. The boxes are written as inclusive pixel ranges, so each width
 * and height is end minus start plus one. Both round icons go through drawRoundIcon, which clips
 * to roundIconBox and strokes a white symbol over a shaded disc with an outline.
 */
#include "DialogPictures.h"
#include "DrawingKit.h"
#include "Palette.h"
#include "PanelLayout.h"

namespace dialogs
{
namespace
{
using juce::Rectangle;

// Boxes that the dialogs' code relies on (inclusive pixel ranges turned into rectangles).
const Rectangle<int> dialogPanelRows { 0, 84, layout::width, 377 - 84 + 1 };
// x 114 to 207 and y 22 to 36: a box 94 by 15.
const Rectangle<int> titleBox { 114, 22, 207 - 114 + 1, 36 - 22 + 1 };
const Rectangle<int> warningBox { 141, 114, 184 - 141 + 1, 152 - 114 + 1 };
// 41 by 41 at (142, 115), centred on (162.5, 135.5), the point the tick and cross are built
// around.
const Rectangle<int> roundIconBox { 142, 115, 182 - 142 + 1, 155 - 115 + 1 };

// One frame of a face; buttonFace stacks two of them, making 132 by 102.
constexpr int faceWidth = 132, faceHeight = 51;

juce::Image overlayCanvas() { return kit::newCanvas (layout::width, layout::height); }

void drawRoundIcon (juce::Image& image, juce::Colour colour, const juce::Path& symbol)
{
    juce::Graphics g (image);
    // The clip keeps the outline and the white stroke inside the icon box.
    g.reduceClipRegion (roundIconBox);
    auto disc = roundIconBox.toFloat().reduced (0.5f);
    g.setGradientFill (juce::ColourGradient::vertical (colour.brighter (0.25f), disc.getY(), colour.darker (0.25f), disc.getBottom()));
    g.fillEllipse (disc);
    g.setColour (colour.darker (0.6f));
    g.drawEllipse (disc.reduced (0.5f), 1.0f);
    g.setColour (juce::Colours::white);
    g.strokePath (symbol, juce::PathStrokeType (4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
}

juce::Image dialogBackground()
{
    auto image = overlayCanvas();
    // Only rows 84 to 377 are painted; the rest of the overlay stays transparent.
    kit::fillGrainy (image, dialogPanelRows, palette::dialogTop, palette::dialogBottom, 3.0f, 41);

    juce::Graphics g (image);
    auto panel = dialogPanelRows;
    g.setColour (palette::dialogRule);
    // removeFromTop and removeFromBottom shrink `panel` as they go, so the accent band lands on
    // rows 85 and 86, below the top rule rather than over it.
    g.fillRect (panel.removeFromTop (1));
    g.fillRect (panel.removeFromBottom (1));
    g.setColour (palette::accent);
    g.fillRect (panel.removeFromTop (2));
    return image;
}

juce::Image browserBackground()
{
    auto image = overlayCanvas();
    kit::fillGrainy (image, image.getBounds(), palette::dialogTop, palette::dialogBottom, 3.0f, 51);

    juce::Graphics g (image);
    g.setColour (palette::accent);
    // A 2-pixel accent band across the very top of the browser.
    g.fillRect (0, 0, layout::width, 2);

    // The rule under the title, engraved: a dark line over a lit one.
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.fillRect (12, 46, layout::width - 24, 1);
    g.setColour (palette::dialogRule);
    g.fillRect (12, 47, layout::width - 24, 1);
    return image;
}

juce::Image titleOverlay (const ArtFonts& fonts, const juce::String& caption)
{
    auto image = overlayCanvas();
    juce::Graphics g (image);
    g.reduceClipRegion (titleBox);
    // The clip stops a caption spilling out of the box vertically; drawCaption narrows one wider
    // than 94 pixels.
    kit::drawCaption (g, caption, titleBox.toFloat(), fonts.condensedBold (14.0f).withExtraKerningFactor (0.06f), palette::ink);
    return image;
}

juce::Image buttonFace (const ArtFonts& fonts, const juce::String& caption)
{
    auto image = kit::newCanvas (faceWidth, faceHeight * 2);
    juce::Graphics g (image);

    for (int frame = 0; frame < 2; ++frame)
    {
        const bool pressed = frame == 1;
        // Frame 1 starts at y 51; the 4 and 5 pixel insets leave a 124 by 41 face in each frame.
        auto face = Rectangle<float> (0.0f, (float) (frame * faceHeight), (float) faceWidth, (float) faceHeight).reduced (4.0f, 5.0f);
        kit::drawRaisedFace (g, face, 6.0f, pressed, palette::buttonTop, palette::buttonBottom, palette::buttonRim);

        const auto ink = pressed ? palette::ink.withAlpha (0.45f) : palette::ink;
        // The caption moves half a pixel down when pressed and half up when released, a 1-pixel
        // step between frames, with 8-pixel margins each side.
        kit::drawCaption (g, caption, face.reduced (8.0f, 0.0f).translated (0.0f, pressed ? 0.5f : -0.5f),
                          fonts.condensedBold (15.0f).withExtraKerningFactor (0.05f), ink);
    }
    return image;
}

juce::Image warningIcon()
{
    auto image = overlayCanvas();
    juce::Graphics g (image);
    g.reduceClipRegion (warningBox);

    const auto box = warningBox.toFloat();
    juce::Path triangle;
    // Apex at the top centre, base corners inset 1.5 pixels from the 44 by 39 box; the corners are
    // then rounded by 4.
    triangle.addTriangle (box.getCentreX(), box.getY() + 1.0f, box.getRight() - 1.5f, box.getBottom() - 1.5f,
                          box.getX() + 1.5f, box.getBottom() - 1.5f);
    const auto rounded = triangle.createPathWithRoundedCorners (4.0f);

    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xffffd955), box.getY(), juce::Colour (0xffe9a81c), box.getBottom()));
    g.fillPath (rounded);
    g.setColour (juce::Colour (0xff7a5208));
    g.strokePath (rounded, juce::PathStrokeType (1.0f));

    g.setColour (juce::Colour (0xff2a2108));
    // Exclamation mark: a 4 by 14 bar starting 12 below the box top, and a dot 4.6 across centred
    // 7.5 above the bottom.
    g.fillRoundedRectangle (Rectangle<float> (box.getCentreX() - 2.0f, box.getY() + 12.0f, 4.0f, 14.0f), 1.5f);
    g.fillEllipse (Rectangle<float> (4.6f, 4.6f).withCentre ({ box.getCentreX(), box.getBottom() - 7.5f }));
    return image;
}

juce::Image successIcon()
{
    auto image = overlayCanvas();
    const auto c = roundIconBox.toFloat().getCentre();
    juce::Path tick;
    // Short stroke down to the right, then a long stroke up to the right, both placed from the
    // icon centre.
    tick.startNewSubPath (c.x - 9.0f, c.y + 0.5f);
    tick.lineTo (c.x - 2.5f, c.y + 7.0f);
    tick.lineTo (c.x + 9.5f, c.y - 7.0f);
    drawRoundIcon (image, juce::Colour (0xff3aa865), tick);
    return image;
}

juce::Image errorIcon()
{
    auto image = overlayCanvas();
    const auto c = roundIconBox.toFloat().getCentre();
    juce::Path cross;
    cross.startNewSubPath (c.x - 7.5f, c.y - 7.5f);
    cross.lineTo (c.x + 7.5f, c.y + 7.5f);
    // A second subpath, so the two diagonals are stroked separately rather than joined.
    cross.startNewSubPath (c.x + 7.5f, c.y - 7.5f);
    cross.lineTo (c.x - 7.5f, c.y + 7.5f);
    drawRoundIcon (image, juce::Colour (0xffd6453d), cross);
    return image;
}
}
