/*
 * Draws the editor's control pictures as vertical film strips, one frame per state, each built on
 * the panel pixels under the control. strip crops the panel at the control's layout bounds, stacks
 * that crop once per frame, and lets a per-control lambda paint the moving part on each copy,
 * clipped two pixels inside the edge. Because every frame repeats the panel's own pixels, a frame
 * drawn at its layout bounds joins the panel without a seam. Button faces share drawBarFace and
 * faceInk, and faders place their thumb through layout::thumbRow, the same mapping the panel's
 * scale marks use.
 */
#include "PanelPieces.h"
#include "DrawingKit.h"
#include "Palette.h"
#include "PanelLayout.h"

namespace pieces
{
namespace
{
using juce::Rectangle;
// Width of the panel border left untouched around every frame; the clip and the button faces are
// both inset by it.
constexpr int margin = 2;

// Stacks `frames` frames, each a crop of the panel at `bounds` with `drawFrame` on top.
template <typename DrawFrame>
juce::Image strip (const juce::Image& panel, Rectangle<int> bounds, int frames, DrawFrame drawFrame)
{
    // The crop is taken once and reused in every frame. The result is as wide as the bounds and
    // frames times their height tall: a fader strip of 101 frames at 165 pixels is 16665 pixels
    // tall.
    const auto background = kit::crop (panel, bounds);
    auto result = kit::newCanvas (bounds.getWidth(), bounds.getHeight() * frames);
    juce::Graphics g (result);

    for (int frame = 0; frame < frames; ++frame)
    {
        // The saved state restores the origin and clip after each frame, so the next frame's
        // offset and clip start fresh instead of adding to this one.
        juce::Graphics::ScopedSaveState state (g);
        // Frame n starts at row n times the control height, so the lambda always draws in the
        // crop's own coordinates from (0, 0).
        g.setOrigin (0, frame * bounds.getHeight());
        g.drawImageAt (background, 0, 0);
        // Clipping 2 pixels inside keeps shadows and highlights off the frame border, which stays
        // panel pixels.
        g.reduceClipRegion (background.getBounds().reduced (margin));
        drawFrame (g, frame, background.getBounds().toFloat());
    }
    return result;
}

// The raised face shared by the arrow, copy and file buttons, with a fixed rim colour.
void drawBarFace (juce::Graphics& g, Rectangle<float> face, bool pressed)
{
    kit::drawRaisedFace (g, face, 3.0f, pressed, juce::Colour (0xff3b414b), juce::Colour (0xff1d2026), juce::Colour (0xff59606b));
}

// Pressed faces use dimmer ink: inkDim at 85 percent brightness.
juce::Colour faceInk (bool pressed) { return pressed ? palette::inkDim.withMultipliedBrightness (0.85f) : palette::ink; }

juce::Image arrowButton (const juce::Image& panel, Rectangle<int> bounds, bool pointsRight)
{
    // Frame 0 is released and frame 1 is pressed.
    return strip (panel, bounds, 2, [pointsRight] (juce::Graphics& g, int frame, Rectangle<float> area) {
        const bool pressed = frame == 1;
        auto face = area.reduced ((float) margin);
        drawBarFace (g, face, pressed);

        // Content sits half a pixel up at rest and half a pixel down when pressed, a one-pixel
        // drop in all.
        auto centre = face.getCentre().translated (0.0f, pressed ? 0.5f : -0.5f);
        juce::Path arrow;
        // The triangle is built around the origin pointing right, rotated by pi for the left
        // arrow, then moved to the face centre; a black copy one pixel lower is drawn behind it as
        // a shadow.
        arrow.addTriangle (-3.5f, -5.5f, -3.5f, 5.5f, 5.0f, 0.0f);
        arrow.applyTransform (juce::AffineTransform::rotation (pointsRight ? 0.0f : juce::MathConstants<float>::pi)
                                  .translated (centre));
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.fillPath (arrow, juce::AffineTransform::translation (0.0f, 1.0f));
        g.setColour (faceInk (pressed));
        g.fillPath (arrow);
    });
}

juce::Image copyButton (const juce::Image& panel, const ArtFonts& fonts, const juce::String& from, const juce::String& to)
{
    return strip (panel, layout::abCopyButton, 2, [&fonts, from, to] (juce::Graphics& g, int frame, Rectangle<float> area) {
        const bool pressed = frame == 1;
        auto face = area.reduced ((float) margin);
        drawBarFace (g, face, pressed);

        auto text = face.translated (0.0f, pressed ? 0.5f : -0.5f);
        const auto ink = faceInk (pressed);
        // COPY takes the face's left 31 pixels less a 4-pixel inset; the from and to letters share
        // the rest, in accent at rest and plain ink when pressed.
        kit::drawCaption (g, "COPY", text.removeFromLeft (31.0f).withTrimmedLeft (4.0f), fonts.condensedBold (9.5f),
                          ink.withMultipliedAlpha (0.8f));
        kit::drawCaption (g, from + juce::String (juce::CharPointer_UTF8 (" \xe2\x86\x92 ")) + to,
                          text.withTrimmedRight (4.0f), fonts.bold (11.0f), pressed ? ink : palette::accent);
    });
}

void drawThumb (juce::Graphics& g, Rectangle<float> area, int row)
{
    const auto r = (float) row;
    // The cap is 19 pixels tall, from row - 9 to row + 10, and 4 pixels narrower than the area;
    // frame 0 puts the row at 141, so its cap spans 132 to 151 in the 165-pixel fader.
    auto cap = Rectangle<float> (area.getX() + 2.0f, r - 9.0f, area.getWidth() - 4.0f, 19.0f);

    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.fillRoundedRectangle (cap.translated (0.0f, 2.0f), 2.5f);

    // A vertical gradient from light to dark, with a sharp step between 47 and 53 percent that
    // marks the middle of the cap.
    juce::ColourGradient body (juce::Colour (0xfff0f2f5), 0.0f, cap.getY(), juce::Colour (0xff8d949e), 0.0f, cap.getBottom(), false);
    body.addColour (0.47, juce::Colour (0xffd3d8de));
    body.addColour (0.53, juce::Colour (0xffb5bcc5));
    g.setGradientFill (body);
    g.fillRoundedRectangle (cap, 2.5f);
    g.setColour (juce::Colour (0xff2a2e34));
    g.drawRoundedRectangle (cap.reduced (0.5f), 2.5f, 1.0f);

    // Grip ridges above and below the index line.
    for (auto offset : { -6.0f, -3.0f, 4.0f, 7.0f })
    {
        // Each ridge is a dark line with a light line below it; offsets -6, -3, 4 and 7 leave the
        // rows around the index line clear.
        g.setColour (juce::Colours::black.withAlpha (0.22f));
        g.fillRect (Rectangle<float> (cap.getX() + 3.0f, r + offset, cap.getWidth() - 6.0f, 1.0f));
        g.setColour (juce::Colours::white.withAlpha (0.45f));
        g.fillRect (Rectangle<float> (cap.getX() + 3.0f, r + offset + 1.0f, cap.getWidth() - 6.0f, 1.0f));
    }

    // The index line marks the value; it lines up with the scale's marks.
    g.setColour (juce::Colour (0xff15171a));
    g.fillRect (Rectangle<float> (cap.getX() + 1.0f, r, cap.getWidth() - 2.0f, 1.0f));
}
}

juce::Image fileButton (const juce::Image& panel, const ArtFonts& fonts)
{
    return strip (panel, layout::fileButton, 2, [&fonts] (juce::Graphics& g, int frame, Rectangle<float> area) {
        const bool pressed = frame == 1;
        auto face = area.reduced ((float) margin);
        drawBarFace (g, face, pressed);

        auto content = face.translated (0.0f, pressed ? 0.5f : -0.5f);
        const auto ink = faceInk (pressed);
        // FILE is centred in the face less 14 pixels on the right, which holds the menu triangle
        // 12 pixels in from the right edge.
        kit::drawCaption (g, "FILE", content.withTrimmedRight (14.0f).withTrimmedLeft (4.0f), fonts.bold (11.5f), ink);

        juce::Path menuMark;
        const auto c = juce::Point<float> (content.getRight() - 12.0f, content.getCentreY() + 0.5f);
        menuMark.addTriangle (c.x - 4.0f, c.y - 2.0f, c.x + 4.0f, c.y - 2.0f, c.x, c.y + 2.5f);
        g.setColour (pressed ? ink : palette::accent);
        g.fillPath (menuMark);
    });
}

// Both arrow pictures take the full layout bounds, so the increment picture keeps its 30-pixel
// width; composePanel narrows it only when asked.
juce::Image presetDecButton (const juce::Image& panel) { return arrowButton (panel, layout::presetDecButton, false); }
juce::Image presetIncButton (const juce::Image& panel) { return arrowButton (panel, layout::presetIncButton, true); }

juce::Image abSwitch (const juce::Image& panel)
{
    return strip (panel, layout::abSwitch, 2, [] (juce::Graphics& g, int frame, Rectangle<float> area) {
        // Frame 0: knob at the left (setting A); frame 1: at the right (setting B).
        auto knob = Rectangle<float> (17.0f, area.getHeight() - 4.0f).withPosition (frame == 0 ? 2.0f : area.getWidth() - 19.0f, 2.0f);
        // The knob is 17 by 15. In frame 1 it sits at x 18 in the 37-pixel switch, so its right
        // edge at 35 mirrors the 2-pixel gap on the left.
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.fillRoundedRectangle (knob.translated (0.0f, 1.0f), 4.0f);
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xfff1f3f6), knob.getY(), juce::Colour (0xff9ea5ae), knob.getBottom()));
        g.fillRoundedRectangle (knob, 4.0f);
        g.setColour (juce::Colour (0xff30343a));
        g.drawRoundedRectangle (knob.reduced (0.5f), 4.0f, 1.0f);

        // Three grip ridges 3 pixels apart, each a dark line with a light line one pixel to its
        // right.
        for (int i = -1; i <= 1; ++i)
        {
            const auto x = knob.getCentreX() + 3.0f * (float) i;
            g.setColour (juce::Colours::black.withAlpha (0.35f));
            g.fillRect (Rectangle<float> (x - 0.5f, knob.getY() + 4.0f, 1.0f, knob.getHeight() - 8.0f));
            g.setColour (juce::Colours::white.withAlpha (0.6f));
            g.fillRect (Rectangle<float> (x + 0.5f, knob.getY() + 4.0f, 1.0f, knob.getHeight() - 8.0f));
        }
    });
}

juce::Image abCopyAToB (const juce::Image& panel, const ArtFonts& fonts) { return copyButton (panel, fonts, "A", "B"); }
juce::Image abCopyBToA (const juce::Image& panel, const ArtFonts& fonts) { return copyButton (panel, fonts, "B", "A"); }

juce::Image footswitch (const juce::Image& panel)
{
    // Frames: 0 dark and released, 1 dark and pressed, 2 lit and released, 3 lit and pressed.
    return strip (panel, layout::footswitch, 4, [] (juce::Graphics& g, int frame, Rectangle<float> area) {
        // Bit 0 of the frame means pressed and frames 2 and up are lit, matching the frame order
        // above.
        const bool pressed = (frame & 1) != 0, lit = frame >= 2;

        const juce::Point<float> led (area.getCentreX(), area.getY() + 14.0f);
        if (lit)
            kit::drawGlow (g, led, 12.0f, palette::ledLit.withAlpha (0.55f));
        const auto lens = Rectangle<float> (9.0f, 9.0f).withCentre (led);
        const auto base = lit ? palette::ledLit : palette::ledDark;
        g.setGradientFill (juce::ColourGradient (lit ? juce::Colour (0xffffd2c0) : base.brighter (0.5f), led.x - 1.5f, led.y - 2.0f,
                                                 lit ? base : base.darker (0.5f), led.x + 3.5f, led.y + 4.5f, true));
        g.fillEllipse (lens);
        g.setColour (juce::Colours::white.withAlpha (lit ? 0.85f : 0.35f));
        g.fillEllipse (Rectangle<float> (2.6f, 2.0f).withCentre (led.translated (-1.6f, -2.0f)));

        // Pressed, the cap sinks into its nut: smaller, lower and in shadow.
        const juce::Point<float> stomp (area.getCentreX(), area.getY() + 61.0f + (pressed ? 2.0f : 0.0f));
        // Pressed, the cap shrinks from radius 16.5 to 15 and drops 2 pixels, while its shadow
        // sits 0.5 below instead of 2.5.
        const auto radius = pressed ? 15.0f : 16.5f;
        g.setColour (juce::Colours::black.withAlpha (pressed ? 0.35f : 0.55f));
        g.fillEllipse (Rectangle<float> (radius * 2.0f + 2.0f, radius * 2.0f + 2.0f).withCentre (stomp.translated (0.0f, pressed ? 0.5f : 2.5f)));
        kit::drawChromeDisc (g, stomp, radius);
        // A second disc at 0.62 of the radius forms the cap's inner ring.
        kit::drawChromeDisc (g, stomp, radius * 0.62f);
        if (pressed)
        {
            g.setColour (juce::Colours::black.withAlpha (0.28f));
            // A pressed cap also gets a dark wash over its whole disc.
            g.fillEllipse (Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (stomp));
        }
    });
}

juce::Image typeSwitch (const juce::Image& panel)
{
    // Frame 0 lever down (Wide), 1 centred (Bass), 2 up (Guitar).
    return strip (panel, layout::typeSwitch, 3, [] (juce::Graphics& g, int frame, Rectangle<float> area) {
        const auto pivot = area.getCentre();
        const auto ballRadius = 5.0f;

        // The centred frame draws no rod and returns early.
        if (frame == 1)
        {
            // Seen end on: only the ball at the end of the lever shows.
            g.setColour (juce::Colours::black.withAlpha (0.5f));
            g.fillEllipse (Rectangle<float> (15.0f, 15.0f).withCentre (pivot.translated (1.0f, 2.0f)));
            kit::drawChromeDisc (g, pivot, 6.5f);
            return;
        }

        // Frame 2 points the lever up and frame 0 down; the tip lies 25 pixels from the pivot.
        const auto direction = frame == 2 ? -1.0f : 1.0f;
        const auto tip = pivot.translated (0.0f, direction * 25.0f);

        juce::Path lever;
        // The rod tapers from 7 pixels wide at the pivot to 4.4 at the tip.
        lever.startNewSubPath (pivot.x - 3.5f, pivot.y);
        lever.lineTo (pivot.x + 3.5f, pivot.y);
        lever.lineTo (tip.x + 2.2f, tip.y);
        lever.lineTo (tip.x - 2.2f, tip.y);
        lever.closeSubPath();

        g.setColour (juce::Colours::black.withAlpha (0.45f));
        // The rod's and ball's shadows sit 2 pixels right and 2 pixels down.
        g.fillPath (lever, juce::AffineTransform::translation (2.0f, 2.0f));
        g.fillEllipse (Rectangle<float> (ballRadius * 2.0f, ballRadius * 2.0f).withCentre (tip.translated (2.0f, 2.0f)));

        // The gradient runs across the rod's width; the bright stop at 35 percent lights its left
        // side.
        juce::ColourGradient rod (juce::Colour (0xff60666f), pivot.x - 3.5f, 0.0f, juce::Colour (0xff50565e), pivot.x + 3.5f, 0.0f, false);
        rod.addColour (0.35, juce::Colour (0xfff6f8fa));
        rod.addColour (0.6, juce::Colour (0xffa9b0b9));
        g.setGradientFill (rod);
        g.fillPath (lever);
        g.setColour (juce::Colours::black.withAlpha (0.4f));
        g.strokePath (lever, juce::PathStrokeType (0.7f));

        kit::drawChromeDisc (g, pivot, 4.5f);
        kit::drawChromeDisc (g, tip, ballRadius);
    });
}

juce::Image faderStrip (const juce::Image& panel, int index)
{
    return strip (panel, layout::fader (index), layout::faderFrames, [] (juce::Graphics& g, int frame, Rectangle<float> area) {
        // The frame number serves as the fader value 0 to 100, so each of the 101 frames places
        // its thumb through thumbRow: frame 0 at row 141, frame 100 at row 12.
        drawThumb (g, area, layout::thumbRow (frame));
    });
}
}
