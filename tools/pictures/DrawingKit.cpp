/*
 * Shared drawing helpers for the picture generator: blank canvases and cropped copies, grain and
 * brushing applied pixel by pixel, drawn parts (recesses, raised faces, screws, chrome discs,
 * nuts, glows) and captions narrowed to fit. The noise is a hash of pixel position and seed, so a
 * seed gives the same pixels on every run and areas can be redrawn independently. fillGrainy
 * paints a gradient and then shifts its brightness, while addBrushing shifts whatever is already
 * in the area, so it must come after the area is painted.
 */
#include "DrawingKit.h"

namespace kit
{
namespace
{
// Integer hash of a position: cheap, well spread and the same on every run.
juce::uint32 hash (juce::uint32 x, juce::uint32 y, juce::uint32 seed)
{
    // Unsigned multiplication wraps modulo 2^32 by the language rules, and the mixing depends on
    // it; the seed term makes equal positions give different noise under different seeds.
    juce::uint32 h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

float unitNoise (juce::uint32 x, juce::uint32 y, juce::uint32 seed)
{
    // The low 16 bits are mapped onto -1 to 1: 0 gives -1, 65535 gives 1, and 32767 lands just
    // below 0.
    return (float) (hash (x, y, seed) & 0xffffu) / 65535.0f * 2.0f - 1.0f;
}

juce::uint8 clampByte (float v)
{
    // Rounds, then clamps, so 250 plus an offset of 8 gives 255 rather than wrapping round to 2.
    return (juce::uint8) juce::jlimit (0, 255, (int) std::lround (v));
}

// Brightens or darkens the opaque pixels of an area by a per-pixel offset.
template <typename OffsetFunction>
void shiftBrightness (juce::Image& image, juce::Rectangle<int> area, OffsetFunction offsetAt)
{
    // Clipped to the image first, so the bitmap covers only pixels inside it.
    area = area.getIntersection (image.getBounds());
    juce::Image::BitmapData data (image, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                  juce::Image::BitmapData::readWrite);

    for (int y = 0; y < area.getHeight(); ++y)
    {
        for (int x = 0; x < area.getWidth(); ++x)
        {
            auto c = data.getPixelColour (x, y);
            // The offset is taken at image coordinates, not area-relative ones, so a pixel's noise
            // does not depend on the area it is shifted in.
            const auto offset = offsetAt (area.getX() + x, area.getY() + y);
            // The same offset goes to all three channels, changing brightness but not hue; alpha
            // is kept as read.
            data.setPixelColour (x, y, juce::Colour (clampByte ((float) c.getRed() + offset), clampByte ((float) c.getGreen() + offset), clampByte ((float) c.getBlue() + offset), c.getAlpha()));
        }
    }
}
}

juce::Image newCanvas (int width, int height)
{
    // ARGB cleared to transparent, in software memory so the bitmap access reads its pixels
    // directly.
    return juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
}

juce::Image crop (const juce::Image& source, juce::Rectangle<int> area)
{
    // The requested area is moved to the origin; any part of it outside the source stays
    // transparent.
    auto copy = newCanvas (area.getWidth(), area.getHeight());
    juce::Graphics g (copy);
    g.drawImageAt (source, -area.getX(), -area.getY());
    return copy;
}

void fillGrainy (juce::Image& image, juce::Rectangle<int> area, juce::Colour top, juce::Colour bottom,
                 float grain, juce::uint32 seed)
{
    {
        // The Graphics lives in its own scope so it is gone before shiftBrightness opens the
        // bitmap, and the gradient is in the pixels when they are read.
        juce::Graphics g (image);
        g.setGradientFill (juce::ColourGradient::vertical (top, (float) area.getY(), bottom, (float) area.getBottom()));
        g.fillRect (area);
    }

    shiftBrightness (image, area, [grain, seed] (int x, int y) {
        // Grain 3 shifts each pixel by at most 3 levels either way.
        return grain * unitNoise ((juce::uint32) x, (juce::uint32) y, seed);
    });
}

void addBrushing (juce::Image& image, juce::Rectangle<int> area, float strength, juce::uint32 seed)
{
    shiftBrightness (image, area, [strength, seed] (int x, int y) {
        // Streaks: mostly constant along a row, drifting slowly, plus a little fine grain.
        const auto row = unitNoise (0, (juce::uint32) y, seed);
        // Changes every 23 pixels along the row; the weights sum to 1.15, so offsets stay within
        // 1.15 times the strength.
        const auto drift = unitNoise ((juce::uint32) (x / 23), (juce::uint32) y, seed + 1);
        const auto fine = unitNoise ((juce::uint32) x, (juce::uint32) y, seed + 2);
        return strength * (0.6f * row + 0.3f * drift + 0.25f * fine);
    });
}

void drawRecess (juce::Graphics& g, juce::Rectangle<float> area, float corner, juce::Colour inside)
{
    // Lit lower lip, then the dark hollow one pixel higher, then a shadow under its upper edge.
    g.setColour (juce::Colours::white.withAlpha (0.16f));
    // The whole area in a faint light first; the hollow covers all but its bottom pixel, leaving a
    // 1-pixel lit lip.
    g.fillRoundedRectangle (area, corner);
    auto hollow = area.withTrimmedBottom (1.0f);
    g.setColour (inside);
    g.fillRoundedRectangle (hollow, corner);

    juce::ColourGradient shade (juce::Colours::black.withAlpha (0.55f), 0.0f, hollow.getY(),
                                juce::Colours::transparentBlack, 0.0f, hollow.getY() + juce::jmin (6.0f, hollow.getHeight() * 0.5f), false);
    g.setGradientFill (shade);
    g.fillRoundedRectangle (hollow, corner);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.drawRoundedRectangle (hollow.reduced (0.5f), corner, 1.0f);
}

void drawRaisedFace (juce::Graphics& g, juce::Rectangle<float> area, float corner, bool pressed,
                     juce::Colour top, juce::Colour bottom, juce::Colour rim)
{
    // Only a raised face casts the 1-pixel drop shadow; a pressed one sits flush.
    if (! pressed)
    {
        g.setColour (juce::Colours::black.withAlpha (0.45f));
        g.fillRoundedRectangle (area.translated (0.0f, 1.0f), corner);
    }

    // Released, the face loses its bottom pixel so the shadow shows below; pressed, it loses its
    // top pixel, so it appears one pixel lower, and it is dimmed to 78 percent.
    auto face = pressed ? area.withTrimmedTop (1.0f) : area.withTrimmedBottom (1.0f);
    const auto dim = pressed ? 0.78f : 1.0f;
    g.setGradientFill (juce::ColourGradient::vertical (top.withMultipliedBrightness (dim), face.getY(),
                                                       bottom.withMultipliedBrightness (dim), face.getBottom()));
    g.fillRoundedRectangle (face, corner);

    g.setColour (rim.withMultipliedBrightness (dim));
    g.drawRoundedRectangle (face.reduced (0.5f), corner, 1.0f);

    // A thin highlight along the top edge, or a shadow when the face is pushed in.
    auto lip = face.reduced (1.5f, 1.0f).removeFromTop (1.0f);
    g.setColour (pressed ? juce::Colours::black.withAlpha (0.35f) : juce::Colours::white.withAlpha (0.22f));
    g.fillRect (lip);
}

void drawScrew (juce::Graphics& g, juce::Point<float> centre, float radius, float slotAngle)
{
    auto disc = juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    // A shadow 0.8 lower and 0.6 wider than the head, drawn before it.
    g.fillEllipse (disc.translated (0.0f, 0.8f).expanded (0.6f));
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffe2e5ea), disc.getX(), disc.getY(),
                                             juce::Colour (0xff5b616a), disc.getRight(), disc.getBottom(), false));
    g.fillEllipse (disc);

    juce::Path slot;
    // The slot is built centred on the origin, 1.6 radii long and 1.4 wide, so the rotation by
    // slotAngle (radians) turns it in place before it is moved to the centre.
    slot.addRectangle (-radius * 0.8f, -0.7f, radius * 1.6f, 1.4f);
    slot.applyTransform (juce::AffineTransform::rotation (slotAngle).translated (centre));
    g.setColour (juce::Colour (0xff2a2d33));
    g.fillPath (slot);
}

void drawChromeDisc (juce::Graphics& g, juce::Point<float> centre, float radius)
{
    auto disc = juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre);
    // A radial gradient (true) from a bright point up and left of the centre out to the dark
    // colour at lower right, with a mid-grey stop at 0.55.
    juce::ColourGradient chrome (juce::Colour (0xfffcfdfe), centre.x - radius * 0.45f, centre.y - radius * 0.55f,
                                 juce::Colour (0xff5d636c), centre.x + radius * 0.9f, centre.y + radius, true);
    chrome.addColour (0.55, juce::Colour (0xffaeb5be));
    g.setGradientFill (chrome);
    g.fillEllipse (disc);
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.drawEllipse (disc.reduced (0.5f), 1.0f);
}

void drawHexNut (juce::Graphics& g, juce::Point<float> centre, float radius)
{
    juce::Path hex;
    // Six corners at `radius` from the centre, the first at an angle of pi/6.
    hex.addPolygon (centre, 6, radius, juce::MathConstants<float>::pi / 6.0f);

    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.fillPath (hex, juce::AffineTransform::translation (0.0f, 1.2f));
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffd5dae0), centre.x - radius, centre.y - radius,
                                             juce::Colour (0xff50565e), centre.x + radius, centre.y + radius, false));
    g.fillPath (hex);
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.strokePath (hex, juce::PathStrokeType (0.8f));
}

void drawGlow (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour)
{
    // Radial from the full colour at the centre to transparent at `radius`, passing 45 percent of
    // the alpha at 0.35.
    juce::ColourGradient glow (colour, centre.x, centre.y, colour.withAlpha (0.0f), centre.x + radius, centre.y, true);
    glow.addColour (0.35, colour.withMultipliedAlpha (0.45f));
    g.setGradientFill (glow);
    g.fillEllipse (juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre));
}

juce::Font fitted (const juce::Font& font, const juce::String& text, float maxWidth)
{
    const auto width = font.getStringWidthFloat (text);
    // Unchanged when the text fits or measures zero wide, which also avoids dividing by zero; text
    // 120 wide in 96 gets its horizontal scale multiplied by 0.8.
    if (width <= maxWidth || width <= 0.0f)
        return font;
    return font.withHorizontalScale (font.getHorizontalScale() * maxWidth / width);
}

void drawCaption (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                  const juce::Font& font, juce::Colour colour, juce::Justification justification)
{
    g.setFont (fitted (font, text, area.getWidth()));
    g.setColour (colour);
    // No ellipsis: fitted has already narrowed the text to the area's width.
    g.drawText (text, area, justification, false);
}

void drawPrintedCaption (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                         const juce::Font& font, juce::Colour colour, juce::Justification justification)
{
    // A translucent black copy one pixel lower goes down first, so the coloured caption lands on
    // top of its own shadow.
    drawCaption (g, text, area.translated (0.0f, 1.0f), font, juce::Colours::black.withAlpha (0.55f), justification);
    drawCaption (g, text, area, font, colour, justification);
}
}
