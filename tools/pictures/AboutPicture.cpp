/*
 * Draws the about-box artwork onto a transparent canvas of the layout size: a grainy gradient card
 * with a border and an accent band, the maker mark, the two-colour product name, a version caption
 * and three centred text blocks divided by engraved rules. Every horizontal extent derives from
 * `card`. drawLines returns the y below its last line, so each block and rule is placed relative
 * to the text above it rather than at a fixed height.
 */
#include "AboutPicture.h"
#include "DrawingKit.h"
#include "Palette.h"
#include "PanelLayout.h"

namespace
{
using juce::Rectangle;

// The card is opaque over x 4 to 321 and y 48 to 414; the rest stays clear.
const Rectangle<int> card { 4, 48, 321 - 4 + 1, 414 - 48 + 1 };

// The box prints the version in its own label at (150, 112), 16 pixels high, bottom-aligned
// in the 15-pixel default font: the caption shares that line and ends just before it.
const Rectangle<float> versionCaption { 40.0f, 112.0f, 106.0f, 16.0f };

// Engraved rule: a dark line with a lit line one pixel below it, inset 16 pixels from each card
// edge, so on the 318-pixel card both lines start at x 20 and are 286 long.
void drawRule (juce::Graphics& g, float y)
{
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.fillRect (Rectangle<float> ((float) card.getX() + 16.0f, y, (float) card.getWidth() - 32.0f, 1.0f));
    g.setColour (palette::dialogRule);
    g.fillRect (Rectangle<float> ((float) card.getX() + 16.0f, y + 1.0f, (float) card.getWidth() - 32.0f, 1.0f));
}

// Three bars grow by 2.8 in height (4.5, 7.3, 10.1) and all end at centre.y + 4.5, standing inside
// the 19-pixel ring; the name starts 15 pixels right of the centre.
void drawMakerMark (juce::Graphics& g, juce::Point<float> centre, const ArtFonts& fonts)
{
    g.setColour (palette::accent);
    g.drawEllipse (Rectangle<float> (19.0f, 19.0f).withCentre (centre), 1.8f);
    for (int i = 0; i < 3; ++i)
    {
        const auto h = 4.5f + 2.8f * (float) i;
        g.fillRect (Rectangle<float> (centre.x - 5.0f + 3.6f * (float) i, centre.y + 4.5f - h, 2.4f, h));
    }
    kit::drawCaption (g, "MOVARA", Rectangle<float> (centre.x + 15.0f, centre.y - 8.0f, 80.0f, 16.0f),
                      fonts.bold (14.0f).withExtraKerningFactor (0.14f), palette::ink, juce::Justification::centredLeft);
}

// Lines of UTF-8 text, centred on the card, one under the other; returns the y below the last.
float drawLines (juce::Graphics& g, std::initializer_list<const char*> lines, float y, float lineHeight,
                 const juce::Font& font, juce::Colour colour)
{
    // The card less 18 pixels each side; drawCaption narrows any line wider than this instead of
    // cutting it.
    const auto area = card.toFloat().reduced (18.0f, 0.0f);
    for (auto* line : lines)
    {
        kit::drawCaption (g, juce::String::fromUTF8 (line), Rectangle<float> (area.getX(), y, area.getWidth(), lineHeight), font, colour);
        // Each line advances by exactly lineHeight, whatever the font, so four 14-pixel lines
        // starting at 245 return 301.
        y += lineHeight;
    }
    return y;
}
}

juce::Image drawAboutPicture (const ArtFonts& fonts)
{
    auto image = kit::newCanvas (layout::width, layout::height);
    // Only the card is painted; the fixed seed gives the same grain on every run.
    kit::fillGrainy (image, card, palette::dialogTop, palette::dialogBottom, 3.0f, 61);

    juce::Graphics g (image);
    g.setColour (palette::dialogRule);
    g.drawRect (card, 1);
    g.setColour (palette::accent);
    // Height 2, one pixel trimmed from each side and moved down one, so the band fills x 5 to 320,
    // y 49 to 50, just inside the 1-pixel border.
    g.fillRect (card.withHeight (2).reduced (1, 0).translated (0, 1));

    drawMakerMark (g, { 125.0f, 68.0f }, fonts);

    const auto name = fonts.bold (21.0f);
    // Both words are measured, the first with its trailing space, so that the pair as drawn is
    // centred as a whole.
    const auto nameWidth = name.getStringWidthFloat ("Pondrel ") + name.getStringWidthFloat ("TX5148");
    // The card centre is 4 + 318 / 2 = 163, and the name starts half its width left of that.
    const auto left = (float) card.getCentreX() - nameWidth * 0.5f;
    kit::drawCaption (g, "Pondrel", Rectangle<float> (left, 82.0f, 120.0f, 24.0f), name, palette::ink, juce::Justification::centredLeft);
    // Starts where the first word and its space end; the 120-pixel boxes only set the baseline, as
    // the text is left-justified.
    kit::drawCaption (g, "TX5148", Rectangle<float> (left + name.getStringWidthFloat ("Pondrel "), 82.0f, 120.0f, 24.0f), name,
                      palette::accent, juce::Justification::centredLeft);

    // Bottom-right in versionCaption, which ends at x 146, four pixels left of where the box
    // prints the version.
    kit::drawCaption (g, "Version:", versionCaption, fonts.regular (15.0f), palette::inkDim, juce::Justification::bottomRight);

    drawRule (g, 156.0f);
    // The credits name the team and its crafts, never a person.
    auto y = drawLines (g, { "Developed by the Movara team" }, 172.0f, 16.0f, fonts.bold (12.0f), palette::ink);
    y = drawLines (g, { "SIGNAL PROCESSING  \xc2\xb7  USER INTERFACE", "ARTWORK AND SOUND DESIGN" },
                   y + 5.0f, 15.0f, fonts.condensedBold (10.0f).withExtraKerningFactor (0.1f), palette::accent);

    // Traced: credits start at 172, end at 188, the crafts start at 193 and end at 223, so this
    // rule is at 235 and the legal block runs from 245 to 301; the last block ends at 379, inside
    // the card's bottom at 414.
    drawRule (g, y + 12.0f);
    y = drawLines (g, { "VST is a registered trademark of", "Steinberg Media Technologies GmbH.", "AAX is a trademark of Avid Technology, Inc.", "All other trademarks are the property of their owners." },
                   y + 22.0f, 14.0f, fonts.regular (9.5f), palette::inkDim);

    drawRule (g, y + 12.0f);
    drawLines (g, { "\xc2\xa9 2026 Movara. All rights reserved.", "Pondrel and Movara are trademarks of Movara.", "This software is licensed, not sold, under the terms", "of the Movara end user licence agreement." },
               y + 22.0f, 14.0f, fonts.regular (9.5f), palette::inkDim);
    return image;
}
