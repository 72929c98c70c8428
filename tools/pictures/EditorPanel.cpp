/*
 * Paints the editor's static panel into one image of layout::width by layout::height pixels.
 * drawEditorPanel runs the steps in a fixed order. The enclosure comes first, because its grain
 * fill covers the whole image. The top bar and the display glass follow, each filling pixels or
 * opening its own Graphics. The printed sections then paint through one shared Graphics. Wherever
 * a control sits on top, positions come from layout, so the wells, slots and sockets line up with
 * the pieces later cropped from this image; purely decorative items use fixed panel coordinates.
 */
#include "EditorPanel.h"
#include "DrawingKit.h"
#include "Palette.h"
#include "PanelLayout.h"

namespace
{
using juce::Rectangle;

// One row of the display: the voicing's caption, the colour of its row, and seven band labels
// indexed like faders 0 to 6, bass first.
struct Voicing
{
    const char* name;
    juce::Colour tint;
    std::array<const char*, 7> bands;
};

// Band centres of the three voicings, bass end first.
const std::array<Voicing, 3> voicings { {
    { "GTR", palette::guitarTint, { "100", "200", "400", "800", "1.6k", "3.2k", "6.4k" } },
    { "BASS", palette::bassTint, { "62", "125", "250", "500", "1k", "2k", "4k" } },
    { "WIDE", palette::wideTint, { "50", "120", "400", "500", "800", "4.5k", "10k" } },
} };

// Panel area of the top bar; its bottom edge, row 35, is where drawTopBar puts the dark line under
// the bar.
const Rectangle<int> topBar { 0, 0, layout::width, 35 };
// Panel area of the display glass, just above the faders, which start at layout::faderY, row 114.
const Rectangle<int> display { 4, 61, 317, 50 };

// Horizontal centre as a float, keeping the half pixel: fader (0), at x 38 with width 25, gives
// 50.5.
float centreX (Rectangle<int> r) { return (float) r.getX() + (float) r.getWidth() * 0.5f; }

void drawEnclosure (juce::Image& panel)
{
    // Grains the whole image, so it must run before anything else is painted; the screws below
    // then sit on the finished enamel.
    kit::fillGrainy (panel, panel.getBounds(), palette::enamelTop, palette::enamelBottom, 5.0f, 11);

    juce::Graphics g (panel);
    auto outline = panel.getBounds().toFloat();
    g.setColour (palette::enamelEdge);
    // A dark edge on the outermost pixel, then a faint highlight one pixel inside it, giving a
    // bevelled rim.
    g.drawRect (outline, 1.0f);
    g.setColour (juce::Colours::white.withAlpha (0.10f));
    g.drawRect (outline.reduced (1.0f), 1.0f);

    // Screws near the four corners; each slot angle grows with x, so the left pair get 0.715
    // radians and the right pair 3.735, and the two sides do not look stamped alike.
    for (auto centre : { juce::Point<float> (11.5f, 47.0f), juce::Point<float> (313.5f, 47.0f),
                         juce::Point<float> (11.5f, 444.0f), juce::Point<float> (313.5f, 444.0f) })
        kit::drawScrew (g, centre, 4.0f, 0.6f + centre.x * 0.01f);
}

void drawTopBar (juce::Image& panel, const ArtFonts&)
{
    // The bar's own grain and brushing overwrite the enamel inside topBar, so this must follow
    // drawEnclosure.
    kit::fillGrainy (panel, topBar, palette::barTop, palette::barBottom, 2.0f, 21);
    kit::addBrushing (panel, topBar, 4.0f, 22);

    juce::Graphics g (panel);
    g.setColour (juce::Colours::white.withAlpha (0.14f));
    // A light line on the bar's last row, 34, and a shadow on row 35 just below it, so the bar
    // reads as a raised edge.
    g.fillRect (0, topBar.getBottom() - 1, layout::width, 1);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.fillRect (0, topBar.getBottom(), layout::width, 1);

    // Wells under the three top-bar buttons; their pieces are crops of these same bounds, so the
    // recess shows around each button face.
    for (auto well : { layout::fileButton, layout::presetDecButton, layout::presetIncButton })
        kit::drawRecess (g, well.toFloat(), 3.0f, juce::Colour (0xff08090b));

    // The preset name's window: a pale, backlit screen behind a dark bezel.
    auto window = layout::presetName.toFloat();
    kit::drawRecess (g, window, 3.0f, juce::Colour (0xff08090b));
    // The screen sits two pixels inside the bezel, and one more pixel short at the bottom.
    auto screen = window.reduced (2.0f, 2.0f).withTrimmedBottom (1.0f);
    g.setGradientFill (juce::ColourGradient::vertical (palette::lcdTop, screen.getY(), palette::lcdBottom, screen.getBottom()));
    g.fillRoundedRectangle (screen, 2.0f);
    // A shadow fading out over the top four pixels of the screen, as if cast by the bezel.
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::black.withAlpha (0.25f), screen.getY(),
                                                       juce::Colours::transparentBlack, screen.getY() + 4.0f));
    g.fillRoundedRectangle (screen, 2.0f);
}

void drawSettingRow (juce::Graphics& g, const ArtFonts& fonts)
{
    auto ab = layout::abSwitch;
    // A corner of half the height, 9.5 for this 19-pixel switch, rounds the well into a pill for
    // the sliding knob.
    kit::drawRecess (g, ab.toFloat(), (float) ab.getHeight() * 0.5f, juce::Colour (0xff0b0d10));
    // A and B are printed in 11-pixel columns just outside the switch: x 91 to 102 on the left,
    // 145 to 156 on the right.
    kit::drawPrintedCaption (g, "A", Rectangle<float> ((float) ab.getX() - 14.0f, (float) ab.getY(), 11.0f, (float) ab.getHeight()),
                             fonts.bold (13.0f), palette::ink);
    kit::drawPrintedCaption (g, "B", Rectangle<float> ((float) ab.getRight() + 3.0f, (float) ab.getY(), 11.0f, (float) ab.getHeight()),
                             fonts.bold (13.0f), palette::ink);

    kit::drawRecess (g, layout::abCopyButton.toFloat(), 4.0f, juce::Colour (0xff0b0d10));

    // Right-justified so the caption ends at x 88, clear of the A at x 91.
    kit::drawPrintedCaption (g, "SETTING", Rectangle<float> (30.0f, (float) ab.getY(), 58.0f, (float) ab.getHeight()),
                             fonts.condensedBold (9.5f).withExtraKerningFactor (0.1f), palette::inkDim, juce::Justification::centredRight);
}

void drawDisplay (juce::Image& panel, const ArtFonts& fonts)
{
    juce::Graphics g (panel);
    auto glass = display.toFloat();
    kit::drawRecess (g, glass.expanded (1.0f), 4.0f, palette::glass);
    g.setColour (palette::glassRim.withAlpha (0.6f));
    g.drawRoundedRectangle (glass.reduced (1.0f), 3.0f, 1.0f);

    // A faint reflection across the top half of the glass.
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::white.withAlpha (0.07f), glass.getY(),
                                                       juce::Colours::white.withAlpha (0.0f), glass.getCentreY()));
    g.fillRoundedRectangle (glass.reduced (2.0f), 3.0f);

    // Three rows of 14.5 pixels from y 64, starting at 64, 78.5 and 93 and ending at 107.5, inside
    // the glass bottom at 111.
    const float rowTop = glass.getY() + 3.0f, rowHeight = 14.5f;
    for (size_t row = 0; row < voicings.size(); ++row)
    {
        const auto& v = voicings[row];
        const auto y = rowTop + rowHeight * (float) row;
        // Names take x 7 to 36, just left of the first band label, which starts at 35.5.
        kit::drawCaption (g, v.name, Rectangle<float> (7.0f, y, 29.0f, rowHeight),
                          fonts.condensedBold (10.0f), v.tint, juce::Justification::centredLeft);

        for (int band = 0; band < 7; ++band)
        {
            // Each band label is 30 pixels wide and centred over its fader, so fader 0 at 50.5
            // gets x 35.5 to 65.5; the display's columns follow the faders exactly.
            const auto x = centreX (layout::fader (band));
            kit::drawCaption (g, v.bands[(size_t) band], Rectangle<float> (x - 15.0f, y, 30.0f, rowHeight),
                              fonts.condensedBold (11.0f), v.tint);
        }
    }

    const auto levelX = centreX (layout::fader (7));
    g.setColour (palette::glassRim.withAlpha (0.7f));
    // The divider at x 253 matches the groove drawFaderSection puts between the band faders and
    // the level fader.
    g.fillRect (Rectangle<float> (253.0f, glass.getY() + 6.0f, 1.0f, glass.getHeight() - 12.0f));
    // LEVEL and dB are centred over fader 7 at x 273.5, in place of band labels, since the voicing
    // rows stop at seven bands.
    kit::drawCaption (g, "LEVEL", Rectangle<float> (levelX - 17.0f, rowTop + 6.0f, 34.0f, 14.0f),
                      fonts.condensedBold (10.5f), palette::ink);
    kit::drawCaption (g, "dB", Rectangle<float> (levelX - 17.0f, rowTop + 20.0f, 34.0f, 13.0f),
                      fonts.condensedBold (10.0f), palette::inkDim);
}

// Positive levels get an explicit plus sign: 5 gives "+5", 0 gives "0", -5 gives "-5".
juce::String scaleText (int decibels)
{
    return decibels > 0 ? "+" + juce::String (decibels) : juce::String (decibels);
}

void drawFaderSection (juce::Graphics& g, const ArtFonts& fonts)
{
    const auto firstSlot = layout::fader (0), lastBand = layout::fader (6), level = layout::fader (7);

    // Seven levels from -15 to +15 in 5 dB steps. Rows come from layout::scaleRow, which goes
    // through thumbRow, so a mark meets the thumb's index line at that level: -15 maps to frame 0
    // and row 255; 0 maps to frame 50 and row 191, with 76.5 rounded up; +15 maps to frame 100 and
    // row 126.
    for (int db = -15; db <= 15; db += 5)
    {
        const auto row = (float) layout::scaleRow (db);
        // Only -15, 0 and +15 leave no remainder, so only they are major; 0 also gets the full ink
        // colour.
        const bool major = db % 15 == 0;
        const auto colour = db == 0 ? palette::ink : palette::inkDim.withAlpha (major ? 0.9f : 0.55f);

        // Marks run across the band faders and beside the level fader.
        g.setColour (colour.withMultipliedAlpha (0.75f));
        // One mark runs from x 40 to 244, across all seven band faders and the gaps between them,
        // 2 pixels inside the outer faders; the level fader gets its own short mark.
        g.fillRect (Rectangle<float> ((float) firstSlot.getX() + 2.0f, row, (float) (lastBand.getRight() - firstSlot.getX()) - 4.0f, 1.0f));
        g.fillRect (Rectangle<float> ((float) level.getX() + 2.0f, row, (float) level.getWidth() - 4.0f, 1.0f));

        const auto font = fonts.condensedBold (db == 0 || major ? 10.0f : 9.0f);
        // Labels go on both sides: right-justified in x 4 to 34 left of the bands, and
        // left-justified from x 288 right of the level fader. Each label is 13 pixels tall and
        // centred on its mark row.
        kit::drawPrintedCaption (g, scaleText (db), Rectangle<float> (4.0f, row - 6.0f, 30.0f, 13.0f), font,
                                 db == 0 || major ? palette::ink : palette::inkDim, juce::Justification::centredRight);
        kit::drawPrintedCaption (g, scaleText (db), Rectangle<float> ((float) level.getRight() + 2.0f, row - 6.0f, 30.0f, 13.0f), font,
                                 db == 0 || major ? palette::ink : palette::inkDim, juce::Justification::centredLeft);
    }

    // The level fader stands apart from the bands.
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    // A dark line at x 253 and a light one at 254 form a groove in the gap between band fader 6,
    // which ends at 246, and the level fader at 261.
    g.fillRect (Rectangle<float> (253.0f, (float) layout::faderY + 4.0f, 1.0f, (float) layout::faderHeight - 8.0f));
    g.setColour (juce::Colours::white.withAlpha (0.08f));
    g.fillRect (Rectangle<float> (254.0f, (float) layout::faderY + 4.0f, 1.0f, (float) layout::faderHeight - 8.0f));

    for (int i = 0; i < 8; ++i)
    {
        const auto fader = layout::fader (i).toFloat();
        // Each slot is 6 pixels wide on the fader's centre line. It runs from 4 pixels below the
        // fader top to 10 above its bottom, panel rows 118 to 269, so the thumb travel, rows 126
        // to 255, lies inside it.
        auto slot = Rectangle<float> (fader.getCentreX() - 3.0f, fader.getY() + 4.0f, 6.0f, fader.getHeight() - 14.0f);
        kit::drawRecess (g, slot, 3.0f, juce::Colour (0xff050607));
    }

    kit::drawPrintedCaption (g, "dB", Rectangle<float> (4.0f, (float) layout::faderY - 2.0f, 30.0f, 11.0f),
                             fonts.condensedBold (8.5f), palette::inkDim, juce::Justification::centredRight);
}

void drawTypeSection (juce::Graphics& g, const ArtFonts& fonts)
{
    const auto lever = layout::typeSwitch.toFloat();
    // Nut, then disc, at the lever's centre (58.5, 349.5); the type switch strip draws its pivot
    // over the same point.
    kit::drawHexNut (g, lever.getCentre(), 11.5f);
    kit::drawChromeDisc (g, lever.getCentre(), 6.0f);

    const std::array<const char*, 3> captions { "GUITAR", "BASS", "WIDE" };
    const std::array<juce::Colour, 3> tints { palette::guitarTint, palette::bassTint, palette::wideTint };
    for (size_t i = 0; i < captions.size(); ++i)
    {
        const auto area = layout::typeCaptions[i].toFloat();
        // Every caption gets 42 pixels of width from its hot spot's left edge, even where the hot
        // spot is only 30 wide.
        kit::drawPrintedCaption (g, captions[i], area.withWidth (42.0f), fonts.condensedBold (11.0f), palette::ink,
                                 juce::Justification::centredLeft);
        // A 6-pixel dot, centred 6 pixels left of the caption, on a dark ring 1 pixel wider. It
        // uses the voicing's tint, which also colours that voicing's display row.
        const auto dot = Rectangle<float> (6.0f, 6.0f).withCentre ({ area.getX() - 6.0f, area.getCentreY() });
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.fillEllipse (dot.expanded (1.0f));
        g.setColour (tints[i]);
        g.fillEllipse (dot);
    }

    // TYPE sits in an 11-pixel band that ends 3 pixels above the lever's bounds.
    kit::drawPrintedCaption (g, "TYPE", Rectangle<float> (lever.getX(), lever.getY() - 14.0f, lever.getWidth(), 11.0f),
                             fonts.condensedBold (9.5f), palette::inkDim);
}

void drawFootswitchSocket (juce::Graphics& g, const ArtFonts& fonts)
{
    const auto area = layout::footswitch.toFloat();
    // The LED sits 14 pixels and the stomp 61 pixels below the footswitch top; the footswitch
    // strip draws its lens and cap at the same offsets in its crop, so they land in these sockets.
    const juce::Point<float> led (area.getCentreX(), area.getY() + 14.0f);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    // A 15-pixel shadow shifted 0.6 down, so a dark edge shows below the chrome bezel drawn over
    // it.
    g.fillEllipse (Rectangle<float> (15.0f, 15.0f).withCentre (led.translated (0.0f, 0.6f)));
    kit::drawChromeDisc (g, led, 7.0f);

    const juce::Point<float> stomp (area.getCentreX(), area.getY() + 61.0f);
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.fillEllipse (Rectangle<float> (52.0f, 52.0f).withCentre (stomp.translated (0.0f, 1.5f)));
    // The nut has radius 25 over a 52-pixel shadow; the strip's cap has radius 16.5 at most, so a
    // ring of nut stays visible around it.
    kit::drawHexNut (g, stomp, 25.0f);

    kit::drawPrintedCaption (g, "ON", Rectangle<float> (area.getX(), area.getY() - 13.0f, area.getWidth(), 11.0f),
                             fonts.condensedBold (9.5f), palette::inkDim);
}

// The maker's mark: three bars of rising height in a ring, with the name under it.
void drawMakerLogo (juce::Graphics& g, const ArtFonts& fonts)
{
    const juce::Point<float> mark (184.0f, 326.0f);
    const auto ring = Rectangle<float> (30.0f, 30.0f).withCentre (mark);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    // The same ring, one pixel lower and in black, is drawn first as its shadow.
    g.drawEllipse (ring.translated (0.0f, 1.0f), 2.6f);
    g.setColour (palette::accent);
    g.drawEllipse (ring, 2.6f);
    // Three bars 3.8 wide and 5.5 apart from x 176, with heights 6, 10.5 and 15; all end at y
    // 333.5, so they rise left to right from one baseline inside the ring.
    for (int i = 0; i < 3; ++i)
    {
        const auto h = 6.0f + 4.5f * (float) i;
        g.fillRect (Rectangle<float> (mark.x - 8.0f + 5.5f * (float) i, mark.y + 7.5f - h, 3.8f, h));
    }
    kit::drawPrintedCaption (g, "MOVARA", Rectangle<float> (mark.x - 45.0f, mark.y + 19.0f, 90.0f, 16.0f),
                             fonts.bold (14.0f).withExtraKerningFactor (0.16f), palette::ink);
}

void drawTitle (juce::Graphics& g, const ArtFonts& fonts)
{
    auto block = Rectangle<float> (18.0f, 392.0f, 210.0f, 50.0f);
    const auto name = fonts.bold (23.0f);
    const auto model = fonts.bold (23.0f).withExtraKerningFactor (0.02f);
    // Measured with the trailing space, so the model number starts one space after the name and
    // the rule below spans both words.
    const auto nameWidth = name.getStringWidthFloat ("Pondrel ");

    // Both words share the first 28 pixels, y 392 to 420, bottom-justified so their baselines
    // match.
    auto line = block.removeFromTop (28.0f);
    kit::drawPrintedCaption (g, "Pondrel", line, name, palette::ink, juce::Justification::bottomLeft);
    kit::drawPrintedCaption (g, "TX5148", line.withTrimmedLeft (nameWidth), model, palette::accent, juce::Justification::bottomLeft);

    // A 4-pixel gap comes next, then the 2-pixel accent rule at y 424, 3 more pixels and an
    // 11-pixel subtitle line at y 429.
    block.removeFromTop (4.0f);
    g.setColour (palette::accent);
    g.fillRect (block.removeFromTop (2.0f).withWidth (nameWidth + model.getStringWidthFloat ("TX5148")));
    block.removeFromTop (3.0f);
    kit::drawPrintedCaption (g, "7-BAND GRAPHIC EQUALIZER", block.removeFromTop (11.0f),
                             fonts.condensedBold (9.5f).withExtraKerningFactor (0.14f), palette::inkDim, juce::Justification::centredLeft);
}
}

juce::Image drawEditorPanel (const ArtFonts& fonts)
{
    auto panel = kit::newCanvas (layout::width, layout::height);
    drawEnclosure (panel);
    drawTopBar (panel, fonts);
    drawDisplay (panel, fonts);

    // g is opened only after the image-level steps, whose own Graphics objects have gone out of
    // scope; the remaining sections paint through it in turn, later ones over earlier ones.
    juce::Graphics g (panel);
    drawSettingRow (g, fonts);
    drawFaderSection (g, fonts);
    drawTypeSection (g, fonts);
    drawFootswitchSocket (g, fonts);
    drawMakerLogo (g, fonts);
    drawTitle (g, fonts);
    return panel;
}
