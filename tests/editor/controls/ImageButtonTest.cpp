/*
 * Checks the four image-button classes by painting them with strips whose frames each have their
 * own colour, then reading which frame shows at chosen pixels. Each class is wrapped in a
 * ButtonKind whose factory builds it and hands it a strip through setPicture, so one table or loop
 * covers every kind. The tests cover which frame each toggle and hover/press state selects,
 * constructor defaults, how strips are cut by integer division and squeezed into the button,
 * dimming when disabled, null pictures, and clicks sent straight to mouseDown and mouseUp.
 */
#include <gtest/gtest.h>

#include "editor/controls/Movara2StateButton.h"
#include "editor/controls/Movara2StateKickButton.h"
#include "editor/controls/Movara4StateButton.h"
#include "editor/controls/Movara4StateButton3PDT.h"

#include "editor/controls/ImageControlTestSupport.h"

#include <functional>
#include <memory>

using namespace ImageControlTestSupport;

namespace
{
// Pressing at the centre keeps the point inside the bounds whatever size the button has.
void click (juce::Component& c)
{
    pressAt (c, c.getLocalBounds().getCentre().toFloat());
}

// Each class has its own setImage; this reaches it through the common base.
void setPicture (juce::Button& button, juce::Image strip)
{
    // There is no else: every cast that matches calls its own setImage, and a button matching none
    // of the three is left without a picture and without any failure.
    if (auto* b = dynamic_cast<Movara2StateButton*> (&button))
        b->setImage (strip);
    if (auto* b = dynamic_cast<Movara4StateButton*> (&button))
        b->setImage (strip);
    if (auto* b = dynamic_cast<Movara2StateKickButton*> (&button))
        b->setImage (strip);
}

// name labels the trace, numFrames is how many frames the strip for this kind must hold, and make
// builds the button already carrying a given strip.
struct ButtonKind
{
    const char* name;
    int numFrames;
    std::function<std::unique_ptr<juce::Button> (juce::Image)> make;
};

template <typename ButtonClass>
ButtonKind kind (const char* name, int numFrames)
{
    // The lambda captures nothing; it builds ButtonClass named "button" and returns it as a
    // juce::Button so that all kinds share one factory type.
    return { name, numFrames, [] (juce::Image strip) {
                std::unique_ptr<juce::Button> button = std::make_unique<ButtonClass> ("button");
                setPicture (*button, strip);
                return button;
            } };
}

const ButtonKind twoState = kind<Movara2StateButton> ("Movara2StateButton", 2);
const ButtonKind fourState = kind<Movara4StateButton> ("Movara4StateButton", 4);
const ButtonKind footswitch = kind<Movara4StateButton3PDT> ("Movara4StateButton3PDT", 4);
const ButtonKind kick = kind<Movara2StateKickButton> ("Movara2StateKickButton", 2);

// Short names for the button states used in the case table.
const auto normal = juce::Button::buttonNormal;
const auto over = juce::Button::buttonOver;
const auto down = juce::Button::buttonDown;
} // namespace

TEST (ImageButton, FrameFollowsToggleHoverAndPressAsEachClassDefines)
{
    // clickingToggles is set explicitly on each button, overriding the constructor's default, so
    // each class is tried both with and without toggling.
    struct Case
    {
        const ButtonKind& kind;
        bool clickingToggles;
        bool toggled;
        juce::Button::ButtonState state;
        int expectedFrame;
    };

    // Expected frames per class, e.g. the four-state button with clicking toggling: off shows 0
    // normal and 1 when hovered or down, on shows 3 normal and 2 when hovered or down. The
    // footswitch ignores hover and adds one frame while down; the two-state button with toggling
    // follows only the toggle, and without it only a press shows frame 1.
    const Case cases[] = {
        { twoState, true, false, normal, 0 },
        { twoState, true, false, over, 0 },
        { twoState, true, false, down, 0 },
        { twoState, true, true, normal, 1 },
        { twoState, true, true, over, 1 },
        { twoState, true, true, down, 1 },
        { twoState, false, true, normal, 0 },
        { twoState, false, false, over, 0 },
        { twoState, false, false, down, 1 },

        { fourState, true, false, normal, 0 },
        { fourState, true, false, over, 1 },
        { fourState, true, false, down, 1 },
        { fourState, true, true, normal, 3 },
        { fourState, true, true, over, 2 },
        { fourState, true, true, down, 2 },
        { fourState, false, true, normal, 0 },
        { fourState, false, false, over, 1 },
        { fourState, false, true, down, 2 },

        { footswitch, true, false, normal, 0 },
        { footswitch, true, false, over, 0 },
        { footswitch, true, false, down, 1 },
        { footswitch, true, true, normal, 2 },
        { footswitch, true, true, over, 2 },
        { footswitch, true, true, down, 3 },
        { footswitch, false, true, down, 0 },
        { footswitch, false, false, over, 0 },

        { kick, false, false, normal, 0 },
        { kick, false, false, over, 0 },
        { kick, false, false, down, 1 },
        { kick, true, true, normal, 0 },
        { kick, true, true, down, 1 },
    };

    for (const auto& c : cases)
    {
        // The bools and the state are traced as integers so a failing row can be matched to the
        // table.
        SCOPED_TRACE (juce::String (c.kind.name) + " clickingToggles " + juce::String ((int) c.clickingToggles)
                      + " toggled " + juce::String ((int) c.toggled) + " state " + juce::String ((int) c.state));

        // The strip's frames are 6 x 5, the same as the bounds set next, so no scaling blends
        // colours.
        auto button = c.kind.make (makeStrip (6, 5, c.kind.numFrames));
        button->setBounds (0, 0, 6, 5);
        button->setClickingTogglesState (c.clickingToggles);
        // dontSendNotification changes only what is drawn, without firing any click or listener.
        button->setToggleState (c.toggled, juce::dontSendNotification);
        button->setState (c.state);

        // Checking two opposite corners shows the chosen frame covers the whole button, not part
        // of it.
        const auto painted = paintComponent (*button);
        EXPECT_EQ (frameAt (painted, 0, 0), c.expectedFrame);
        EXPECT_EQ (frameAt (painted, 5, 4), c.expectedFrame);
    }
}

TEST (ImageButton, ConstructorsChooseWhetherAClickToggles)
{
    // Every class but the kick button toggles on click, and the name given to the constructor is
    // kept as the component name.
    EXPECT_TRUE (Movara2StateButton ("a").getClickingTogglesState());
    EXPECT_TRUE (Movara4StateButton ("b").getClickingTogglesState());
    EXPECT_TRUE (Movara4StateButton3PDT ("c").getClickingTogglesState());
    EXPECT_FALSE (Movara2StateKickButton ("d").getClickingTogglesState());
    EXPECT_EQ (Movara2StateKickButton ("OK").getName(), juce::String ("OK"));
}

TEST (ImageButton, FramesAreCutFromTheStripByIntegerDivision)
{
    // 37 x 38 in two frames: 37 x 19 each, drawn edge to edge without blending in the other frame.
    Movara2StateButton ab ("abButton_");
    ab.setImage (makeStrip (37, 19, 2));
    ab.setBounds (0, 0, 37, 19);
    ab.setToggleState (true, juce::dontSendNotification);
    auto painted = paintComponent (ab);
    // Both corners read frame 1, so neither edge blends in rows of frame 0.
    EXPECT_EQ (frameAt (painted, 0, 0), 1);
    EXPECT_EQ (frameAt (painted, 36, 18), 1);

    // A strip one row taller than two frames: that last row never shows.
    Movara2StateKickButton odd ("odd");
    // The strip is 8 x 13; 13 / 2 gives frames of 6 rows, so frame 1 covers rows 6 to 11 and row
    // 12, painted leftoverColour, must not appear at y 5.
    odd.setImage (makeStrip (8, 6, 2, 1));
    odd.setBounds (0, 0, 8, 6);
    odd.setVisible (true);
    odd.setState (down);
    painted = paintComponent (odd);
    EXPECT_EQ (frameAt (painted, 4, 0), 1);
    EXPECT_EQ (frameAt (painted, 4, 5), 1);

    Movara4StateButton3PDT bypass ("bypassButton_");
    // Before any picture is set the frame size is 0 x 0.
    EXPECT_EQ (bypass.getFrameWidth(), 0);
    EXPECT_EQ (bypass.getFrameHeight(), 0);
    bypass.setImage (makeStrip (55, 96, 4));
    EXPECT_EQ (bypass.getFrameWidth(), 55);
    EXPECT_EQ (bypass.getFrameHeight(), 96);
    // A strip of 55 x 387: 387 / 4 is 96 with 3 rows over, so the frame height stays 96.
    bypass.setImage (makeStrip (55, 96, 4, 3));
    EXPECT_EQ (bypass.getFrameHeight(), 96);
}

TEST (ImageButton, FrameLargerThanTheButtonIsSqueezedIntoIt)
{
    // 30 x 29 frames in a 29 x 29 button: the pressed frame fills it from top to bottom.
    Movara2StateKickButton inc ("presetIncButton_");
    inc.setImage (makeStrip (30, 29, 2));
    inc.setBounds (0, 0, 29, 29);
    inc.setState (down);
    const auto painted = paintComponent (inc);

    // Probes the top and bottom middle, the left edge, and one column in from the right edge.
    for (const auto& [x, y] : { std::pair { 14, 0 }, { 14, 28 }, { 0, 14 }, { 27, 14 } })
    {
        SCOPED_TRACE (juce::String (x) + "," + juce::String (y));
        EXPECT_EQ (frameAt (painted, x, y), 1);
    }
}

TEST (ImageButton, FourFrameButtonsAreDimmedWhenTheyOrAParentAreDisabled)
{
    for (const auto* k : { &fourState, &footswitch, &twoState, &kick })
    {
        SCOPED_TRACE (k->name);
        // Only the four-frame kinds are expected to dim; alpha 102 is 40% of 255, and the
        // two-frame kinds stay at 255.
        const bool dims = k->numFrames == 4;

        // The button is declared after the parent, so it is destroyed first while its parent still
        // exists.
        juce::Component parent;
        parent.setBounds (0, 0, 10, 10);
        auto button = k->make (makeStrip (4, 4, k->numFrames));
        button->setBounds (0, 0, 4, 4);
        parent.addAndMakeVisible (*button);

        EXPECT_EQ (paintComponent (*button).getPixelAt (2, 2).getAlpha(), 255);

        button->setEnabled (false);
        const int disabledAlpha = paintComponent (*button).getPixelAt (2, 2).getAlpha();
        EXPECT_NEAR (disabledAlpha, dims ? 102 : 255, 1);

        button->setEnabled (true);
        // The button is enabled again and only its parent disabled, showing that a disabled
        // ancestor alone dims it.
        parent.setEnabled (false);
        const auto insideDisabledParent = paintComponent (*button).getPixelAt (2, 2);
        EXPECT_NEAR (insideDisabledParent.getAlpha(), dims ? 102 : 255, 1);
        // With alpha restored the pixel equals pure red, frame 0, so dimming changed opacity but
        // not colour.
        EXPECT_EQ (insideDisabledParent.withAlpha ((juce::uint8) 255), frameColour (0));
    }
}

TEST (ImageButton, NullPictureBlanksTheButtonUntilAValidOneIsSet)
{
    for (const auto* k : { &twoState, &fourState, &footswitch, &kick })
    {
        SCOPED_TRACE (k->name);
        // Each kind is first built with a null image, so a button that never had a picture must
        // paint nothing.
        auto button = k->make (juce::Image());
        button->setBounds (0, 0, 6, 5);
        EXPECT_TRUE (isBlank (paintComponent (*button)));

        // A valid picture followed by a null one must also clear the drawing, not keep the old
        // frames.
        setPicture (*button, makeStrip (6, 5, k->numFrames));
        setPicture (*button, juce::Image());
        EXPECT_TRUE (isBlank (paintComponent (*button)));

        // The new picture's frame size is taken, not the one kept from before.
        setPicture (*button, makeStrip (6, 10, k->numFrames));
        button->setBounds (0, 0, 6, 10);
        const auto painted = paintComponent (*button);
        EXPECT_EQ (frameAt (painted, 3, 0), 0);
        EXPECT_EQ (frameAt (painted, 3, 9), 0);
    }
}

TEST (ImageButton, ClickTogglesTheLatchingButtonsAndOnlyFiresTheKickButton)
{
    // The A/B button toggles on each click and fires onClick once per click; the frame at its
    // centre follows the toggle state.
    Movara2StateButton ab ("abButton_");
    ab.setImage (makeStrip (6, 5, 2));
    ab.setBounds (0, 0, 6, 5);
    ab.setVisible (true);
    int abClicks = 0;
    ab.onClick = [&] { ++abClicks; };

    click (ab);
    EXPECT_EQ (abClicks, 1);
    EXPECT_TRUE (ab.getToggleState());
    EXPECT_EQ (frameAt (paintComponent (ab), 3, 2), 1);

    click (ab);
    EXPECT_FALSE (ab.getToggleState());
    EXPECT_EQ (frameAt (paintComponent (ab), 3, 2), 0);

    // A kick button without a picture is an invisible hot spot that still answers clicks.
    Movara2StateKickButton hotSpot ("aboutShowButton_");
    hotSpot.setBounds (0, 0, 112, 65);
    hotSpot.setVisible (true);
    int hotSpotClicks = 0;
    hotSpot.onClick = [&] { ++hotSpotClicks; };

    click (hotSpot);
    EXPECT_EQ (hotSpotClicks, 1);
    EXPECT_FALSE (hotSpot.getToggleState());
    EXPECT_TRUE (isBlank (paintComponent (hotSpot)));
}
