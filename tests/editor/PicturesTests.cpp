/*
 * Checks the embedded pictures against what the editor and its dialogs draw with them. Each
 * picture must decode to its listed width, height and alpha, with frames stacked top to bottom
 * that divide its height evenly and all differ from one another. The pieces that controls draw are
 * set against editorBackground at the bounds ControlLayoutTable gives them: their outer two-pixel
 * ring must equal the panel there and at no nearby or same-sized place, and no two may overlap.
 * Overlays must keep their visible pixels inside a box, and the dialog and about panels must be
 * opaque across theirs.
 */
#include "PondrelPictures.h"
#include "support/ControlLayoutTable.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <utility>
#include <vector>

namespace
{
// One embedded picture with its expected decoded form; frames are stacked vertically, each height
// / frames rows high, as with the fader strips whose 16665 rows hold 101 frames of 165.
struct PictureCase
{
    const char* name;
    const char* data;
    int size;
    int width, height, frames;
    bool hasAlpha;
};

// Every embedded picture with the size, format and frame count the editor and dialogs rely on.
const PictureCase pictures[] = {
    { "editorBackground", PondrelPictures::editorBackground_png, PondrelPictures::editorBackground_pngSize, 325, 454, 1, true },
    { "fileButtonImage", PondrelPictures::fileButtonImage_png, PondrelPictures::fileButtonImage_pngSize, 60, 58, 2, false },
    { "presetDecButtonImage", PondrelPictures::presetDecButtonImage_png, PondrelPictures::presetDecButtonImage_pngSize, 29, 58, 2, false },
    { "presetIncButtonImage", PondrelPictures::presetIncButtonImage_png, PondrelPictures::presetIncButtonImage_pngSize, 30, 58, 2, false },
    { "abButtonImage", PondrelPictures::abButtonImage_png, PondrelPictures::abButtonImage_pngSize, 37, 38, 2, false },
    { "abCopyAToBImage", PondrelPictures::abCopyAToBImage_png, PondrelPictures::abCopyAToBImage_pngSize, 70, 48, 2, false },
    { "abCopyBToAImage", PondrelPictures::abCopyBToAImage_png, PondrelPictures::abCopyBToAImage_pngSize, 70, 48, 2, false },
    { "bypassFootswitchStrip", PondrelPictures::bypassFootswitchStrip_png, PondrelPictures::bypassFootswitchStrip_pngSize, 55, 384, 4, false },
    { "typeSwitchStrip", PondrelPictures::typeSwitchStrip_png, PondrelPictures::typeSwitchStrip_pngSize, 43, 213, 3, false },
    { "slider1FaderStrip", PondrelPictures::slider1FaderStrip_png, PondrelPictures::slider1FaderStrip_pngSize, 25, 16665, 101, false },
    { "slider2FaderStrip", PondrelPictures::slider2FaderStrip_png, PondrelPictures::slider2FaderStrip_pngSize, 25, 16665, 101, false },
    { "slider3FaderStrip", PondrelPictures::slider3FaderStrip_png, PondrelPictures::slider3FaderStrip_pngSize, 25, 16665, 101, false },
    { "slider4FaderStrip", PondrelPictures::slider4FaderStrip_png, PondrelPictures::slider4FaderStrip_pngSize, 25, 16665, 101, false },
    { "slider5FaderStrip", PondrelPictures::slider5FaderStrip_png, PondrelPictures::slider5FaderStrip_pngSize, 25, 16665, 101, false },
    { "slider6FaderStrip", PondrelPictures::slider6FaderStrip_png, PondrelPictures::slider6FaderStrip_pngSize, 25, 16665, 101, false },
    { "slider7FaderStrip", PondrelPictures::slider7FaderStrip_png, PondrelPictures::slider7FaderStrip_pngSize, 25, 16665, 101, false },
    { "levelFaderStrip", PondrelPictures::levelFaderStrip_png, PondrelPictures::levelFaderStrip_pngSize, 25, 16665, 101, false },
    { "aboutBackground", PondrelPictures::aboutBackground_png, PondrelPictures::aboutBackground_pngSize, 325, 454, 1, true },
    { "browserBackground", PondrelPictures::browserBackground_png, PondrelPictures::browserBackground_pngSize, 325, 454, 1, true },
    { "saveAsTitleImage", PondrelPictures::saveAsTitleImage_png, PondrelPictures::saveAsTitleImage_pngSize, 325, 454, 1, true },
    { "loadTitleImage", PondrelPictures::loadTitleImage_png, PondrelPictures::loadTitleImage_pngSize, 325, 454, 1, true },
    { "importTitleImage", PondrelPictures::importTitleImage_png, PondrelPictures::importTitleImage_pngSize, 325, 454, 1, true },
    { "okButtonImage", PondrelPictures::okButtonImage_png, PondrelPictures::okButtonImage_pngSize, 132, 102, 2, true },
    { "cancelButtonImage", PondrelPictures::cancelButtonImage_png, PondrelPictures::cancelButtonImage_pngSize, 132, 102, 2, true },
    { "saveButtonImage", PondrelPictures::saveButtonImage_png, PondrelPictures::saveButtonImage_pngSize, 132, 102, 2, true },
    { "importButtonImage", PondrelPictures::importButtonImage_png, PondrelPictures::importButtonImage_pngSize, 132, 102, 2, true },
    { "newFolderButtonImage", PondrelPictures::newFolderButtonImage_png, PondrelPictures::newFolderButtonImage_pngSize, 132, 102, 2, true },
    { "downloadButtonImage", PondrelPictures::downloadButtonImage_png, PondrelPictures::downloadButtonImage_pngSize, 132, 102, 2, true },
    { "overwriteButtonImage", PondrelPictures::overwriteButtonImage_png, PondrelPictures::overwriteButtonImage_pngSize, 132, 102, 2, true },
    { "dialogBackground", PondrelPictures::dialogBackground_png, PondrelPictures::dialogBackground_pngSize, 325, 454, 1, true },
    { "alertWarningImage", PondrelPictures::alertWarningImage_png, PondrelPictures::alertWarningImage_pngSize, 325, 454, 1, true },
    { "alertSuccessImage", PondrelPictures::alertSuccessImage_png, PondrelPictures::alertSuccessImage_pngSize, 325, 454, 1, true },
    { "alertErrorImage", PondrelPictures::alertErrorImage_png, PondrelPictures::alertErrorImage_pngSize, 325, 454, 1, true },
};

juce::Image decode (const char* data, int size)
{
    // ImageFileFormat::loadFrom works out the format from the data; a failed decode gives an
    // invalid image, which the first test asserts against.
    return juce::ImageFileFormat::loadFrom (data, (size_t) size);
}

juce::Image decode (const char* name)
{
    // Looks a picture up by its name in the table; an unknown name records a test failure and
    // returns an empty image, so the calling test goes on to fail on that image.
    for (auto& p : pictures)
        if (juce::String (p.name) == name)
            return decode (p.data, p.size);
    ADD_FAILURE() << "no picture named " << name;
    return {};
}

juce::Rectangle<int> frameArea (const juce::Image& strip, int frames, int index)
{
    // Integer division, so with typeSwitchStrip's 213 rows in three frames, frame 2 starts at row
    // 142 and is 71 high.
    const auto height = strip.getHeight() / frames;
    return { 0, index * height, strip.getWidth(), height };
}

bool sameFrames (const juce::Image& image, juce::Rectangle<int> a, juce::Rectangle<int> b)
{
    // Compares the two areas pixel by pixel at the same offsets, using a's size for both, and
    // stops at the first difference; every caller passes two frames of one strip, so the sizes
    // match.
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (image.getPixelAt (a.getX() + x, a.getY() + y) != image.getPixelAt (b.getX() + x, b.getY() + y))
                return false;
    return true;
}

// Counts the pixels of the area whose alpha is, or is not, zero.
int countPixels (const juce::Image& image, juce::Rectangle<int> area, bool transparent)
{
    int count = 0;
    // transparent true counts pixels with alpha zero; false counts every other pixel,
    // half-transparent ones included.
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if ((image.getPixelAt (x, y).getAlpha() == 0) == transparent)
                ++count;
    return count;
}

int countNotOpaque (const juce::Image& image, juce::Rectangle<int> area)
{
    int count = 0;
    // Stricter than countPixels: any alpha below 255 counts, so a faintly see-through pixel is not
    // opaque.
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 255)
                ++count;
    return count;
}

// An inclusive pixel range as the dialogs' code gives it.
juce::Rectangle<int> inclusive (int left, int top, int right, int bottom)
{
    // Turns right and bottom edges that are themselves inside into a size: inclusive (114, 22,
    // 207, 36) is x 114, y 22, 94 wide and 15 high.
    return { left, top, right - left + 1, bottom - top + 1 };
}
}

TEST (Pictures, EachDecodesToItsSizeFormatAndFrames)
{
    for (auto& p : pictures)
    {
        SCOPED_TRACE (p.name);
        const auto image = decode (p.data, p.size);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), p.width);
        EXPECT_EQ (image.getHeight(), p.height);
        EXPECT_EQ (image.hasAlphaChannel(), p.hasAlpha);
        // The frame height must come out whole, or the division in frameArea would leave bottom
        // rows out of every frame.
        EXPECT_EQ (image.getHeight() % p.frames, 0);
    }
}

TEST (Pictures, EditorBackgroundIsOpaque)
{
    const auto background = decode ("editorBackground");
    EXPECT_EQ (countNotOpaque (background, background.getBounds()), 0);
}

TEST (Pictures, EveryFrameOfAStripShowsAnotherState)
{
    // A strip with two equal frames would leave a control looking stuck in one of its states:
    // every fader position, switch position and press must be visible.
    for (auto& p : pictures)
    {
        if (p.frames < 2)
            continue;

        SCOPED_TRACE (p.name);
        const auto strip = decode (p.data, p.size);
        // Every pair once, a before b: a 101-frame fader strip makes 5050 comparisons.
        for (int a = 0; a < p.frames; ++a)
            for (int b = a + 1; b < p.frames; ++b)
                EXPECT_FALSE (sameFrames (strip, frameArea (strip, p.frames, a), frameArea (strip, p.frames, b)))
                    << "frames " << a << " and " << b;
    }
}

namespace
{
struct Piece
{
    const char* picture;
    int frames;
    juce::Rectangle<int> area; // where a frame lands on the panel
};

// Every picture that a control draws on the panel, at its control's place. A frame fills its
// control's bounds, but for the next-preset button, whose picture is one pixel wider than the
// button (the button scales it to fit).
std::vector<Piece> panelPieces()
{
    // A control may give a picture and an otherPicture; both go in with the same area, so two
    // pictures of one control, such as the copy button's two faces, share one place.
    std::vector<Piece> pieces;
    for (const auto& c : ControlLayoutTable::controls)
        for (const char* picture : { c.picture, c.otherPicture })
            if (picture != nullptr)
                pieces.push_back ({ picture, c.frames, c.bounds.withWidth (c.bounds.getWidth() + (juce::String (picture) == "presetIncButtonImage" ? 1 : 0)) });
    return pieces;
}

// Pixels of the outer ring (two pixels wide) of each frame that differ from the panel at the area.
int ringMismatches (const juce::Image& strip, int frames, const juce::Image& panel, juce::Rectangle<int> area)
{
    // Only the outer two pixels are compared; inside them a frame may draw whatever its control
    // shows.
    const int ring = 2;
    const int width = strip.getWidth(), height = strip.getHeight() / frames;
    int mismatches = 0;
    for (int frame = 0; frame < frames; ++frame)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                // With a 25-pixel-wide fader frame, columns 0, 1, 23 and 24 are on the ring, as
                // are rows 0, 1 and the last two rows of each frame.
                const bool onRing = x < ring || y < ring || x >= width - ring || y >= height - ring;
                // The strip is read at the frame's offset within the strip, the panel at the
                // area's offset on the editor, and the colours must match exactly.
                if (onRing && strip.getPixelAt (x, frame * height + y) != panel.getPixelAt (area.getX() + x, area.getY() + y))
                    ++mismatches;
            }
    return mismatches;
}
} // namespace

TEST (Pictures, PanelPiecesMatchTheBackgroundAroundThem)
{
    // The outer two pixels of every frame are the panel itself, so no frame shows a seam.
    const auto background = decode ("editorBackground");

    for (const auto& piece : panelPieces())
    {
        SCOPED_TRACE (piece.picture);
        const auto strip = decode (piece.picture);
        // Sizes are asserted first, since ringMismatches walks each frame of the strip and reads
        // the panel at the same offsets inside the area.
        ASSERT_EQ (strip.getWidth(), piece.area.getWidth());
        ASSERT_EQ (strip.getHeight(), piece.area.getHeight() * piece.frames);
        EXPECT_EQ (ringMismatches (strip, piece.frames, background, piece.area), 0);
    }
}

TEST (Pictures, EachControlSitsOnItsOwnPieceOfThePanel)
{
    const auto background = decode ("editorBackground");
    const auto pieces = panelPieces();
    // The editor's whole area at the origin, sized from the layout table.
    const juce::Rectangle<int> editor { ControlLayoutTable::editorWidth, ControlLayoutTable::editorHeight };

    for (const auto& piece : pieces)
    {
        SCOPED_TRACE (piece.picture);
        EXPECT_TRUE (editor.contains (piece.area));

        // No two controls draw over each other (the two faces of the copy button share one place).
        for (const auto& other : pieces)
        {
            // Skips the piece itself and any piece at the very same area, the shared place of two
            // faces of one control.
            if (&other != &piece && other.area != piece.area)
            {
                EXPECT_FALSE (piece.area.intersects (other.area)) << other.picture;
            }
        }

        // A piece fits the panel at its own place only: moved by a pixel, or put where another
        // control of its size sits, its edge no longer lines up with the artwork beneath.
        const auto strip = decode (piece.picture);
        // A shift of one pixel in each of four directions must break the ring match, which also
        // shows the panel is not one flat colour along the piece's edges.
        for (const auto& [dx, dy] : { std::pair { -1, 0 }, { 1, 0 }, { 0, -1 }, { 0, 1 } })
            EXPECT_GT (ringMismatches (strip, piece.frames, background, piece.area.translated (dx, dy)), 0) << "moved by " << dx << ", " << dy;

        for (const auto& other : pieces)
        {
            // Only same-sized pieces are tried at another's place, since a piece's ring is read at
            // its own size.
            if (other.area != piece.area && other.area.getWidth() == piece.area.getWidth() && other.area.getHeight() == piece.area.getHeight())
            {
                EXPECT_GT (ringMismatches (strip, piece.frames, background, other.area), 0) << "at the place of " << other.picture;
            }
        }
    }
}

TEST (Pictures, OverlaysStayInsideTheirBoxes)
{
    // A picture the size of the whole editor whose visible part must lie within one box, given as
    // inclusive edges.
    struct Overlay
    {
        const char* name;
        juce::Rectangle<int> box;
    };

    // Where the dialogs expect each overlay's caption, icon or panel; nothing may show outside.
    const Overlay overlays[] = {
        { "saveAsTitleImage", inclusive (114, 22, 207, 36) },
        { "loadTitleImage", inclusive (114, 22, 207, 36) },
        { "importTitleImage", inclusive (114, 22, 207, 36) },
        { "alertWarningImage", inclusive (141, 114, 184, 152) },
        { "alertSuccessImage", inclusive (142, 115, 182, 155) },
        { "alertErrorImage", inclusive (142, 115, 182, 155) },
        { "dialogBackground", inclusive (0, 84, 324, 377) },
        { "aboutBackground", inclusive (4, 48, 321, 414) },
    };

    for (auto& overlay : overlays)
    {
        SCOPED_TRACE (overlay.name);
        const auto image = decode (overlay.name);
        const auto all = image.getBounds();
        // Equal counts over the whole image and over the box mean no visible pixel lies outside
        // it.
        EXPECT_EQ (countPixels (image, all, false), countPixels (image, overlay.box, false)) << "visible pixels outside the box";
        // At least a fifth of the box must be visible: for the 94 by 15 title box that is more
        // than 282 pixels.
        EXPECT_GT (countPixels (image, overlay.box, false), overlay.box.getWidth() * overlay.box.getHeight() / 5) << "the box is nearly empty";
    }
}

// The two panels must be fully opaque over the same boxes as their overlays in the test above;
// here half-transparent pixels count as well as clear ones.
TEST (Pictures, DialogAndAboutPanelsAreSolidOverTheirWholeArea)
{
    // These panels hide what lies beneath them; a see-through pixel would let the editor show through.
    EXPECT_EQ (countNotOpaque (decode ("dialogBackground"), inclusive (0, 84, 324, 377)), 0);
    EXPECT_EQ (countNotOpaque (decode ("aboutBackground"), inclusive (4, 48, 321, 414)), 0);
}
