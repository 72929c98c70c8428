/*
 * Draws the editor's look-and-feel into cleared images or widget snapshots and checks chosen
 * pixels against expected colours, within a small tolerance. Helpers render a draw call into a
 * transparent ARGB image, test areas for zero alpha, compare images pixel by pixel, and find a
 * text's colour as the pixel farthest from its background. Widgets that are given the
 * look-and-feel get it through a scoped guard declared after the look-and-feel, so the guard is
 * destroyed first and the widget never keeps a pointer to a destroyed look-and-feel. The cases
 * cover text boxes, file rows, menus, labels, scroll bars, tick boxes, toggle buttons, the level
 * meter, the menu background and the go-up button.
 */
#include <gtest/gtest.h>

#include "editor/lookandfeel/LookAndFeel_MovaraJ5.h"

#include <cstdlib>
#include <functional>
#include <memory>

namespace
{
// The image is cleared to transparent black before drawing, so any pixel the draw call leaves
// alone has alpha 0 and isBlank can find it.
juce::Image drawInto (int width, int height, const std::function<void (juce::Graphics&)>& draw)
{
    juce::Image out (juce::Image::ARGB, width, height, true);
    juce::Graphics g (out);
    draw (g);
    return out;
}

// True when every pixel of the area has zero alpha, whatever its colour channels hold.
bool isBlank (const juce::Image& image, juce::Rectangle<int> area)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return false;

    return true;
}

// Walks only a's size, so callers pass two images drawn at the same size by the same lambda.
bool sameImage (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

// Allows a step of 1 in alpha and 2 in each colour channel, so colours blended by the renderer
// need not match to the bit; the message names the actual colour on failure.
void expectColourNear (juce::Colour actual, juce::Colour expected)
{
    EXPECT_NEAR (actual.getAlpha(), expected.getAlpha(), 1) << actual.toDisplayString (true).toStdString();
    EXPECT_NEAR (actual.getRed(), expected.getRed(), 2) << actual.toDisplayString (true).toStdString();
    EXPECT_NEAR (actual.getGreen(), expected.getGreen(), 2) << actual.toDisplayString (true).toStdString();
    EXPECT_NEAR (actual.getBlue(), expected.getBlue(), 2) << actual.toDisplayString (true).toStdString();
}

// Gives a widget this look-and-feel for the length of a test, and takes it back before either dies.
struct ScopedLookAndFeel
{
    ScopedLookAndFeel (juce::Component& c, juce::LookAndFeel& lf) : component (c) { component.setLookAndFeel (&lf); }
    ~ScopedLookAndFeel() { component.setLookAndFeel (nullptr); }
    juce::Component& component;
};
} // namespace

namespace
{
// The colour of text drawn on a plain background: the pixel farthest from the background, where
// a glyph covers the pixel completely. (Transparent black stands for no background.)
juce::Colour textColourOn (const juce::Image& image, juce::Colour background)
{
    // Sums the absolute differences of all four channels; against a white background, dark text
    // 0xff232323 scores 3 × (255 − 35) = 660.
    auto distance = [&] (juce::Colour c) {
        return std::abs (c.getAlpha() - background.getAlpha()) + std::abs (c.getRed() - background.getRed())
               + std::abs (c.getGreen() - background.getGreen()) + std::abs (c.getBlue() - background.getBlue());
    };

    // Starting from the background means an image with no differing pixel returns the background,
    // and a tie keeps the first farthest pixel in row order.
    juce::Colour farthest = background;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (distance (image.getPixelAt (x, y)) > distance (farthest))
                farthest = image.getPixelAt (x, y);
    return farthest;
}

// Renders at scale 1 over the widget's own bounds, so image pixels match component coordinates.
juce::Image snapshotOf (juce::Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
}
} // namespace

TEST (LookAndFeelJ5, WidgetsInTheEditorShowTheDarkPalette)
{
    LookAndFeel_MovaraJ5 lf;
    const juce::Colour box (0xff121011), white (0xffffffff), darkText (0xff232323), faintWhite (0x73ffffff);
    // An outline drawn over the box shows as the faint white blended onto the box, not the faint
    // white itself.
    const auto outlineOnBox = box.overlaidWith (faintWhite);

    // The name boxes of the save browser and the new-folder dialog: a dark box with a faint
    // outline and white text.
    juce::TextEditor nameBox;
    ScopedLookAndFeel nameBoxLook (nameBox, lf);
    nameBox.setBounds (0, 0, 120, 24);
    nameBox.setText ("My Preset");
    {
        SCOPED_TRACE ("name box");
        const auto image = snapshotOf (nameBox);
        expectColourNear (image.getPixelAt (110, 12), box);
        // Column 0 and row 23 are the left and bottom edges of the 120 × 24 box, where the outline
        // lies; column 110 is inside the fill.
        expectColourNear (image.getPixelAt (0, 12), outlineOnBox);
        expectColourNear (image.getPixelAt (60, 23), outlineOnBox);
        SCOPED_TRACE ("text");
        // Inset 4 pixels from each edge so the outline cannot be taken for text.
        expectColourNear (textColourOn (image.getClippedImage ({ 4, 4, 100, 16 }), box), white);
    }

    // The save browser's file list: dark; a chosen row white with dark text, the others white text.
    juce::ListBox list;
    ScopedLookAndFeel listLook (list, lf);
    list.setBounds (0, 0, 100, 40);
    // An empty list draws only its background, so the middle of its 100 × 40 bounds shows the box
    // colour.
    expectColourNear (snapshotOf (list).getPixelAt (50, 20), box);

    juce::TimeSliceThread scanner ("scanner");
    juce::DirectoryContentsList contents (nullptr, scanner);
    juce::FileListComponent fileList (contents);
    ScopedLookAndFeel fileListLook (fileList, lf);
    auto row = [&] (bool selected) {
        return drawInto (200, 20, [&] (juce::Graphics& g) {
            // No file, icon, size or date is given; false means not a folder, selected picks the
            // chosen look, and 0 is the row index.
            lf.drawFileBrowserRow (g, 200, 20, {}, "Warm Lead.mtxp", nullptr, {}, {}, false, selected, 0, fileList);
        });
    };
    const juce::Rectangle<int> nameArea { 32, 0, 168, 20 }; // right of the file's icon
    {
        SCOPED_TRACE ("chosen file row");
        const auto chosen = row (true);
        // Column 199 lies past the name, so it shows only the chosen row's highlight.
        expectColourNear (chosen.getPixelAt (199, 10), white);
        expectColourNear (textColourOn (chosen.getClippedImage (nameArea), white), darkText);
        SCOPED_TRACE ("unchosen file row");
        // An unchosen row is judged against transparent black, so it is expected to draw no
        // background of its own.
        expectColourNear (textColourOn (row (false).getClippedImage (nameArea), juce::Colours::transparentBlack), white);
    }

    // The path box above the list.
    juce::ComboBox pathBox;
    ScopedLookAndFeel pathBoxLook (pathBox, lf);
    pathBox.setBounds (0, 0, 150, 24);
    // A point near the left of the 150-wide box shows the dark fill.
    expectColourNear (snapshotOf (pathBox).getPixelAt (20, 12), box);

    // Menu items: white text, and the item under the mouse white with dark text.
    auto item = [&] (bool highlighted) {
        return drawInto (200, 24, [&] (juce::Graphics& g) {
            // Not a separator, active, highlighted per case, not ticked, no submenu, and no
            // shortcut, icon or text colour override.
            lf.drawPopupMenuItem (g, { 0, 0, 200, 24 }, false, true, highlighted, false, false, "Warm Lead", {}, nullptr, nullptr);
        });
    };
    {
        SCOPED_TRACE ("menu items");
        const auto highlighted = item (true);
        // Column 2 lies left of the text, so it shows only the highlight fill.
        expectColourNear (highlighted.getPixelAt (2, 12), white);
        expectColourNear (textColourOn (highlighted.getClippedImage ({ 2, 2, 196, 20 }), white), darkText);
        expectColourNear (textColourOn (item (false), juce::Colours::transparentBlack), white);
    }

    // Labels, such as the alert's message.
    juce::Label label ("message", "Could not save");
    ScopedLookAndFeel labelLook (label, lf);
    label.setBounds (0, 0, 150, 24);
    SCOPED_TRACE ("label");
    // Judged against transparent black, so the label is expected to draw no background around its
    // text.
    expectColourNear (textColourOn (snapshotOf (label), juce::Colours::transparentBlack), white);
}

TEST (LookAndFeelJ5, ScrollBarDrawsOnlyItsThumbAndLightensItUnderTheMouse)
{
    LookAndFeel_MovaraJ5 lf;
    juce::ScrollBar bar (true);
    ScopedLookAndFeel scoped (bar, lf);

    struct Case
    {
        bool vertical, over, down;
        juce::uint32 colour;
    };
    // Each case gives vertical, mouse over, mouse down and the expected thumb colour; over or down
    // alone is enough for the lighter colour.
    const Case cases[] = { { true, false, false, 0xff353535 }, { true, true, false, 0xff404040 }, { true, false, true, 0xff404040 }, { false, false, false, 0xff353535 }, { false, true, true, 0xff404040 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ((int) c.vertical) + juce::String ((int) c.over) + juce::String ((int) c.down));
        // The thumb starts 20 pixels in and is 30 long, across the whole 100-pixel breadth.
        const auto image = drawInto (100, 100, [&] (juce::Graphics& g) { lf.drawScrollbar (g, bar, 0, 0, 100, 100, c.vertical, 20, 30, c.over, c.down); });

        // A vertical thumb covers y 20 to 50, a horizontal one x 20 to 50; both its corner and its
        // centre must carry the colour.
        const auto thumb = c.vertical ? juce::Rectangle<int> (0, 20, 100, 30) : juce::Rectangle<int> (20, 0, 30, 100);
        EXPECT_EQ (image.getPixelAt (thumb.getX(), thumb.getY()).getARGB(), c.colour);
        EXPECT_EQ (image.getPixelAt (thumb.getCentreX(), thumb.getCentreY()).getARGB(), c.colour);
        // The track before the thumb, 0 to 20, stays blank, and the next check does the same for
        // 50 to 100, so no track is drawn at all.
        EXPECT_TRUE (isBlank (image, c.vertical ? juce::Rectangle<int> (0, 0, 100, 20) : juce::Rectangle<int> (0, 0, 20, 100)));
        EXPECT_TRUE (isBlank (image, c.vertical ? juce::Rectangle<int> (0, 50, 100, 50) : juce::Rectangle<int> (50, 0, 50, 100)));
    }

    // A thumb of length 0 draws nothing, even with the mouse over it.
    const auto empty = drawInto (100, 100, [&] (juce::Graphics& g) { lf.drawScrollbar (g, bar, 0, 0, 100, 100, true, 20, 0, true, false); });
    EXPECT_TRUE (isBlank (empty, { 0, 0, 100, 100 }));
}

TEST (LookAndFeelJ5, ScrollBarTakesItsThumbColourFromItsParents)
{
    LookAndFeel_MovaraJ5 lf;
    juce::Component parent;
    juce::ScrollBar bar (true);
    parent.addChildComponent (bar);
    // The colour is set only on the parent, so the bar reaches it by looking up through its
    // parents; being opaque, it fills the thumb unchanged and matches exactly.
    parent.setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xff804020));

    const auto image = drawInto (10, 10, [&] (juce::Graphics& g) { lf.drawScrollbar (g, bar, 0, 0, 10, 10, true, 0, 10, false, false); });
    EXPECT_EQ (image.getPixelAt (5, 5).getARGB(), 0xff804020u);
}

TEST (LookAndFeelJ5, TickBoxKeepsOneLookAndOnlyTheTickTellsItsState)
{
    LookAndFeel_MovaraJ5 lf;
    juce::ToggleButton button;
    ScopedLookAndFeel scoped (button, lf);

    auto tickBox = [&] (bool ticked, bool enabled, bool highlighted, bool down) {
        // The box is 20 square from 2.5, so its edges run through pixel columns and rows 2 and 22.
        return drawInto (30, 30, [&] (juce::Graphics& g) { lf.drawTickBox (g, button, 2.5f, 2.5f, 20.0f, 20.0f, ticked, enabled, highlighted, down); });
    };

    const auto unticked = tickBox (false, true, false, false);
    // Pixels 2 and 22 on row 12 lie on the outline, in faint white; the inside from 4 to 20 stays
    // empty while unticked.
    expectColourNear (unticked.getPixelAt (2, 12), juce::Colour (0x73ffffff));
    expectColourNear (unticked.getPixelAt (22, 12), juce::Colour (0x73ffffff));
    EXPECT_TRUE (isBlank (unticked, { 4, 4, 17, 17 }));

    const auto ticked = tickBox (true, true, false, false);
    int whitePixels = 0;
    // Counts fully white pixels over the tick's area; more than 10 shows the tick is drawn in
    // solid white.
    for (int y = 7; y < 18; ++y)
        for (int x = 6; x < 19; ++x)
            whitePixels += ticked.getPixelAt (x, y).getARGB() == 0xffffffff ? 1 : 0;
    EXPECT_GT (whitePixels, 10);

    // Outside the tick's area (x 6.5 to 18.5, y 7.5 to 17.5) the inside of the box stays empty.
    EXPECT_TRUE (isBlank (ticked, { 4, 4, 2, 17 }));
    EXPECT_TRUE (isBlank (ticked, { 19, 4, 2, 17 }));
    EXPECT_TRUE (isBlank (ticked, { 4, 4, 17, 3 }));
    EXPECT_TRUE (isBlank (ticked, { 4, 18, 17, 3 }));

    // Disabling, highlighting or pressing leaves the image unchanged, so only ticked tells two
    // drawings apart.
    EXPECT_TRUE (sameImage (ticked, tickBox (true, false, true, true)));
    EXPECT_TRUE (sameImage (unticked, tickBox (false, false, true, false)));
}

TEST (LookAndFeelJ5, ToggleButtonPlacesTickBoxAndTextAndHalvesTheTextWhenDisabled)
{
    LookAndFeel_MovaraJ5 lf;
    juce::ToggleButton button ("Hello");
    ScopedLookAndFeel scoped (button, lf);
    button.setSize (200, 20);

    // Drawn without highlight or press, so only the enabled state changes between the two images.
    auto draw = [&] { return drawInto (200, 20, [&] (juce::Graphics& g) { lf.drawToggleButton (g, button, false, false); }); };

    // The highest alpha right of x 26, where only the text is drawn.
    auto maxTextAlpha = [] (const juce::Image& image) {
        int alpha = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 26; x < image.getWidth(); ++x)
                alpha = juce::jmax (alpha, (int) image.getPixelAt (x, y).getAlpha());
        return alpha;
    };

    const auto enabled = draw();

    // Tick box at x 4 to 20.5, y 1.75 to 18.25 (16.5 square); the text starts at x 26.
    EXPECT_TRUE (isBlank (enabled, { 0, 0, 3, 20 }));
    EXPECT_TRUE (isBlank (enabled, { 0, 0, 26, 1 }));
    EXPECT_TRUE (isBlank (enabled, { 0, 19, 26, 1 }));
    EXPECT_TRUE (isBlank (enabled, { 21, 0, 5, 20 }));
    // Column 3 already shows the tick box's edge, while columns 0 to 2 stay blank.
    EXPECT_GT (enabled.getPixelAt (3, 10).getAlpha(), 0);
    expectColourNear (enabled.getPixelAt (20, 10), juce::Colour (0x73ffffff));
    EXPECT_FALSE (isBlank (enabled, { 26, 0, 6, 20 }));
    // Enabled text uses the faint white's alpha of 0x73.
    EXPECT_NEAR (maxTextAlpha (enabled), 0x73, 1);

    button.setEnabled (false);
    const auto disabled = draw();
    // Disabled text halves it: 0x73 / 2 truncates to 0x39, with 2 steps allowed for rounding.
    EXPECT_NEAR (maxTextAlpha (disabled), 0x39, 2);
    // The tick box keeps its outline colour when the button is disabled.
    expectColourNear (disabled.getPixelAt (20, 10), juce::Colour (0x73ffffff));
}

TEST (LookAndFeelJ5, LevelMeterLightsRoundedSeventhsWithTheLastBlockRed)
{
    LookAndFeel_MovaraJ5 lf;
    const juce::Colour background (0xff121011);
    const auto white = juce::Colour (0xffffffff);
    // An unlit block is half-transparent white laid over the background.
    const auto unlit = background.overlaidWith (juce::Colour (0x80ffffff));
    const auto red = juce::Colour (0xffff0000);

    struct Case
    {
        float level;
        int litBlocks;
    };
    // Blocks lit are level × 7 rounded: 0.07 gives 0.49 so none, 0.5 gives 3.5 so 4, and 0.93
    // gives 6.51 so all 7.
    const Case cases[] = { { 0.0f, 0 }, { 0.07f, 0 }, { 0.5f, 4 }, { 0.93f, 7 }, { 1.0f, 7 } };

    // The meter leaves 2 pixels at each side, so 96 of the 100 pixels are shared among seven
    // cells.
    const float cellWidth = 96.0f / 7.0f;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.level);
        const auto image = drawInto (100, 20, [&] (juce::Graphics& g) { lf.drawLevelMeter (g, 100, 20, c.level); });

        expectColourNear (image.getPixelAt (1, 10), background);
        // Column 0 is the outline, faint white over the background; column 1 is already inside it.
        expectColourNear (image.getPixelAt (0, 10), background.overlaidWith (juce::Colour (0x73ffffff)));

        for (int i = 0; i < 7; ++i)
        {
            SCOPED_TRACE (i);
            // Block 0's centre is round (2 + 0.5 × 13.71) = 9, and block 6's is round (2 + 6.5 ×
            // 13.71) = 91.
            const int centre = juce::roundToInt (2.0f + ((float) i + 0.5f) * cellWidth);
            // Blocks past the lit count are unlit; of the lit ones the seventh is red and the rest
            // white.
            const auto expected = i >= c.litBlocks ? unlit : (i == 6 ? red : white);
            expectColourNear (image.getPixelAt (centre, 10), expected);
            expectColourNear (image.getPixelAt (centre, 2), expected);
            // Row 2 already lies inside each block while row 1 above it stays background.
            expectColourNear (image.getPixelAt (centre, 1), background);
        }
    }

    // 704 wide gives cells of exactly 100 pixels: each block covers 94 of them, 3 in from its edge.
    const auto wide = drawInto (704, 20, [&] (juce::Graphics& g) { lf.drawLevelMeter (g, 704, 20, 1.0f); });
    struct Column
    {
        int x;
        juce::Colour colour;
    };
    // Cell 0 runs from 2 to 102, so its block covers 5 to 98; cell 6 runs from 602 to 702, its red
    // block 605 to 698; column 702 is past the last cell.
    const Column columns[] = { { 4, background }, { 5, white }, { 98, white }, { 99, background }, { 104, background }, { 105, white }, { 604, background }, { 605, red }, { 698, red }, { 699, background }, { 702, background } };
    for (const auto& c : columns)
    {
        SCOPED_TRACE (c.x);
        expectColourNear (wide.getPixelAt (c.x, 10), c.colour);
    }
}

TEST (LookAndFeelJ5, PopupMenuBackgroundIsTranslucentWithAFaintOutline)
{
    LookAndFeel_MovaraJ5 lf;
    const auto image = drawInto (50, 30, [&] (juce::Graphics& g) { lf.drawPopupMenuBackground (g, 50, 30); });

    const juce::Colour fill (0xe6232323);
    // The translucent fill reaches from the centre out to pixel 1,1, just inside the edge.
    expectColourNear (image.getPixelAt (25, 15), fill);
    expectColourNear (image.getPixelAt (1, 1), fill);

    // Every edge pixel on each of the four sides is the faint white laid over the fill.
    const auto edge = fill.overlaidWith (juce::Colour (0x73ffffff));
    for (const auto& [x, y] : { std::pair { 0, 15 }, { 49, 15 }, { 25, 0 }, { 25, 29 } })
    {
        SCOPED_TRACE (juce::String (x) + "," + juce::String (y));
        expectColourNear (image.getPixelAt (x, y), edge);
    }
}

TEST (LookAndFeelJ5, GoUpButtonIsADarkUpwardArrow)
{
    LookAndFeel_MovaraJ5 lf;
    // The look-and-feel hands the new button to its caller, so the unique_ptr deletes it.
    std::unique_ptr<juce::Button> button (lf.createFileBrowserGoUpButton());

    auto* drawableButton = dynamic_cast<juce::DrawableButton*> (button.get());
    ASSERT_NE (drawableButton, nullptr);
    EXPECT_EQ (drawableButton->getName(), juce::String ("up"));
    EXPECT_EQ (drawableButton->getStyle(), juce::DrawableButton::ImageOnButtonBackground);

    auto* arrow = dynamic_cast<juce::DrawablePath*> (drawableButton->getNormalImage());
    ASSERT_NE (arrow, nullptr);
    // The arrow is filled with the same dark colour as the box in the palette test.
    EXPECT_EQ (arrow->getFill().colour.getARGB(), 0xff121011u);

    const auto& path = arrow->getPath();
    EXPECT_EQ (path.getBounds(), juce::Rectangle<float> (0.0f, 0.0f, 100.0f, 100.0f));
    // The head is at the top: near the top the arrow is wide, near the bottom only the shaft.
    EXPECT_TRUE (path.contains (10.0f, 45.0f));
    // At y 90 the point x 10 is outside while x 50 is inside, so only the central shaft reaches
    // the bottom.
    EXPECT_FALSE (path.contains (10.0f, 90.0f));
    EXPECT_TRUE (path.contains (50.0f, 90.0f));
}
