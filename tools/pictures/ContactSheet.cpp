/*
 * Builds review images from the picture set. drawContactSheet lays the pieces and mocked-up
 * screens out row by row on a large grey sheet, and drawCloseUp sets two or three full screens
 * side by side at double size. editorView composes the panel with a preset name; alertView and
 * aboutView copy an underlying screen and draw overlays and sample text over it at fixed
 * positions, while browserView starts from its own background. Sheet keeps a cursor and the
 * tallest height of the current row, and put wraps to a new row when the next picture would pass
 * the right margin.
 */
#include "ContactSheet.h"
#include "DrawingKit.h"
#include "PanelComposer.h"
#include "PanelLayout.h"

namespace
{
using juce::Rectangle;

constexpr int gap = 24, labelHeight = 18;
const juce::Colour sheetColour { 0xff8a8d91 };

// Only the width triggers wrapping; the canvas height is fixed at 2330.
class Sheet
{
public:
    // Members are built in declaration order, so `g` is bound to the canvas only after `image`
    // exists; declaring `g` before `image` would bind it to an empty image.
    explicit Sheet (const ArtFonts& f) : fonts (f), image (kit::newCanvas (2130, 2330)), g (image)
    {
        g.fillAll (sheetColour);
        // Low quality keeps enlarged pieces blocky, so single pixels stay visible at scale 2 and
        // 3.
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    }

    // Places an image at the cursor, enlarged by `scale`, with a caption above it.
    void put (const juce::Image& picture, const juce::String& caption, int scale = 1)
    {
        // The wrap test uses the scaled size and keeps one gap as the right margin.
        const int w = picture.getWidth() * scale, h = picture.getHeight() * scale;
        if (x + w > image.getWidth() - gap)
            newRow();

        g.setColour (juce::Colours::white);
        g.setFont (fonts.regular (12.0f));
        // The caption box is at least 60 wide so names over tiny pieces still have room; the last
        // argument adds an ellipsis when a caption still does not fit.
        g.drawText (caption, Rectangle<int> (x, y, juce::jmax (w, 60), labelHeight), juce::Justification::bottomLeft, true);

        // A checkerboard under the picture shows where it is transparent.
        const Rectangle<int> target (x, y + labelHeight + 2, w, h);
        g.fillCheckerBoard (target.toFloat(), 8.0f, 8.0f, juce::Colour (0xff9a9a9a), juce::Colour (0xffb4b4b4));
        g.drawImage (picture, target.toFloat());

        x += w + gap;
        // A row is as tall as its tallest entry: caption, 2-pixel spacing and picture.
        rowHeight = juce::jmax (rowHeight, h + labelHeight + 2);
    }

    // With rowHeight at 0, as right after a wrap, a second call only adds one gap: y grows by 24.
    void newRow()
    {
        x = gap;
        y += rowHeight + gap;
        rowHeight = 0;
    }

    juce::Image finish() { return image; }

private:
    // A reference: the ArtFonts passed in must outlive the Sheet.
    const ArtFonts& fonts;
    juce::Image image;
    juce::Graphics g;
    int x = gap, y = gap, rowHeight = 0;
};

// The panel as the editor shows it, with a preset name in its window.
juce::Image editorView (const juce::Image& panel, const PictureSet& pictures, const PanelState& state,
                        const ArtFonts& fonts, const juce::String& presetName)
{
    auto view = composePanel (panel, pictures, state, true);
    juce::Graphics g (view);
    g.setColour (juce::Colours::black);
    g.setFont (fonts.regular (15.0f));
    // Left-justified 5 pixels inside the preset name box, with an ellipsis for names too long for
    // it.
    g.drawText (presetName, layout::presetName.reduced (5, 0), juce::Justification::centredLeft, true);
    return view;
}

void drawText (juce::Graphics& g, const ArtFonts& fonts, const juce::String& text, Rectangle<int> area, juce::Justification j)
{
    g.setColour (juce::Colours::white);
    g.setFont (fonts.regular (15.0f));
    // drawFittedText may break the message over up to 6 lines and squeeze it to fit the area.
    g.drawFittedText (text, area, j, 6);
}

juce::Image alertView (const juce::Image& under, const PictureSet& pictures, const ArtFonts& fonts, const juce::String& icon,
                       const juce::String& message, bool twoButtons)
{
    // Cropping the full bounds draws into a new canvas, so the overlays leave the shared `rest`
    // screen untouched.
    auto view = kit::crop (under, under.getBounds());
    juce::Graphics g (view);
    g.drawImageAt (pictures.get ("dialogBackground").image, 0, 0);
    // The icon overlay is drawn 12 pixels below the dialog background's origin.
    g.drawImageAt (pictures.get (icon).image, 0, 12);
    drawText (g, fonts, message, { 32, 136, 261, 181 }, juce::Justification::centred);
    if (twoButtons)
    {
        g.drawImageAt (pictures.frame ("okButtonImage", 0), 16, 307);
        g.drawImageAt (pictures.frame ("cancelButtonImage", 1), 179, 307);
    }
    else
    {
        // A single button at x 97 instead of the pair at 16 and 179.
        g.drawImageAt (pictures.frame ("okButtonImage", 0), 97, 307);
    }
    return view;
}

juce::Image browserView (const PictureSet& pictures)
{
    // The browser is a full screen of its own, taken from its background cropped to the layout
    // size, not drawn over the panel.
    auto view = kit::crop (pictures.get ("browserBackground").image, { 0, 0, layout::width, layout::height });
    juce::Graphics g (view);
    g.drawImageAt (pictures.get ("saveAsTitleImage").image, 0, 0);
    g.setColour (juce::Colour (0xff2a2d33));
    g.fillRect (12, 59, 300, 275);
    g.drawImageAt (pictures.frame ("newFolderButtonImage", 0), 16, 336);
    g.drawImageAt (pictures.frame ("saveButtonImage", 0), 179, 336);
    g.drawImageAt (pictures.frame ("cancelButtonImage", 0), 179, 386);
    g.setColour (juce::Colour (0xff808080));
    // A 1-pixel grey border around the whole view.
    g.drawRect (view.getBounds(), 1);
    return view;
}

juce::Image aboutView (const juce::Image& under, const PictureSet& pictures, const ArtFonts& fonts)
{
    auto view = kit::crop (under, under.getBounds());
    juce::Graphics g (view);
    g.drawImageAt (pictures.get ("aboutBackground").image, 0, 0);
    g.setColour (juce::Colours::white);
    g.setFont (fonts.regular (15.0f));
    // Sample version text at (150, 112), 16 high and bottom-left, the place the about picture's
    // version caption ends just before; false means no ellipsis.
    g.drawText ("1.1.0 (64bit)", Rectangle<int> (150, 112, 100, 16), juce::Justification::bottomLeft, false);
    return view;
}
}

// Rows, each ended explicitly: the background and five screens; three alerts and three dialog
// pieces; the small buttons at 3x and the switch strips at 2x; eleven frames of each fader strip
// at 0 to 100 in steps of 10; the dialog buttons at natural size. put may also wrap within a row
// when the sheet's width runs out.
juce::Image drawContactSheet (const PictureSet& pictures, const juce::Image& panel, const ArtFonts& fonts)
{
    Sheet sheet (fonts);

    PanelState varied;
    // Eight fader frames spread across 0 to 100, so each fader shows a different position.
    varied.faderFrames = { 0, 17, 33, 50, 67, 83, 100, 71 };
    varied.typeFrame = 1;
    varied.footswitchFrame = 0;
    varied.abFrame = 1;

    PanelState pressed;
    // Faders alternate between the ends of their range, with the copy, file and preset step
    // buttons all in frame 1.
    pressed.faderFrames = { 100, 1, 99, 7, 93, 25, 75, 0 };
    pressed.typeFrame = 0;
    pressed.footswitchFrame = 3;
    pressed.copyFrame = pressed.fileFrame = pressed.decFrame = pressed.incFrame = 1;

    // Composed once and reused under the about box and every alert.
    const auto rest = editorView (panel, pictures, PanelState(), fonts, "Init");
    sheet.put (pictures.get ("editorBackground").image, "editorBackground");
    sheet.put (rest, "at rest, Guitar, A");
    sheet.put (editorView (panel, pictures, varied, fonts, "Bass/Slap Tight*"), "Bass, B, bypassed");
    sheet.put (editorView (panel, pictures, pressed, fonts, "Wide Open"), "Wide, buttons pressed");
    sheet.put (browserView (pictures), "save browser");
    sheet.put (aboutView (rest, pictures, fonts), "about");
    sheet.newRow();

    sheet.put (alertView (rest, pictures, fonts, "alertWarningImage",
                          "The preset \"Init\" has been changed.\nDo you want to save it?", true),
               "alert: warning");
    sheet.put (alertView (rest, pictures, fonts, "alertErrorImage", "The preset file could not be written.", false), "alert: error");
    sheet.put (alertView (rest, pictures, fonts, "alertSuccessImage", "The preset has been saved.", false), "alert: success");
    for (auto name : { "dialogBackground", "loadTitleImage", "importTitleImage" })
        sheet.put (pictures.get (name).image, name);
    sheet.newRow();

    for (auto name : { "fileButtonImage", "presetDecButtonImage", "presetIncButtonImage", "abButtonImage",
                       "abCopyAToBImage", "abCopyBToAImage" })
        sheet.put (pictures.get (name).image, name, 3);
    sheet.put (pictures.get ("typeSwitchStrip").image, "typeSwitchStrip", 2);
    sheet.put (pictures.get ("bypassFootswitchStrip").image, "bypassFootswitchStrip", 2);
    sheet.newRow();

    for (auto name : { "slider1FaderStrip", "levelFaderStrip" })
        for (int k = 0; k <= 100; k += 10)
            sheet.put (pictures.frame (name, k), juce::String (name).upToFirstOccurrenceOf ("FaderStrip", false, false) + " " + juce::String (k), 2);
    sheet.newRow();

    for (auto name : { "okButtonImage", "cancelButtonImage", "saveButtonImage", "importButtonImage",
                       "newFolderButtonImage", "downloadButtonImage", "overwriteButtonImage" })
        sheet.put (pictures.get (name).image, name);

    return sheet.finish();
}

juce::Image drawCloseUp (const PictureSet& pictures, const juce::Image& panel, const ArtFonts& fonts, bool dialogsToo)
{
    PanelState varied;
    varied.faderFrames = { 0, 17, 33, 50, 67, 83, 100, 71 };
    varied.typeFrame = 1;
    varied.footswitchFrame = 0;
    varied.abFrame = 1;

    const auto rest = editorView (panel, pictures, PanelState(), fonts, "Init");
    std::vector<juce::Image> views;
    if (dialogsToo)
        views = { aboutView (rest, pictures, fonts), browserView (pictures),
                  alertView (rest, pictures, fonts, "alertWarningImage", "The preset \"Init\" has been changed.\nDo you want to save it?", true) };
    else
        views = { rest, editorView (panel, pictures, varied, fonts, "Bass/Slap Tight*") };

    // Each view gets a slot twice the layout size, so three dialog views need a canvas six layout
    // widths wide.
    auto closeUp = kit::newCanvas (layout::width * 2 * (int) views.size(), layout::height * 2);
    juce::Graphics g (closeUp);
    // Low quality keeps each pixel a sharp 2 x 2 block in the enlargement.
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    for (size_t i = 0; i < views.size(); ++i)
        g.drawImage (views[i], juce::Rectangle<int> (layout::width * 2 * (int) i, 0, layout::width * 2, layout::height * 2).toFloat());
    return closeUp;
}
