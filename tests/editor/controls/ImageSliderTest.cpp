/*
 * Checks the image sliders: a fader that shows one of 101 frames chosen by its value and stretches
 * it over itself, a base slider that draws its background unscaled, and a three-position switch
 * whose value, state, press height and frame are tied together. Controls are painted with the
 * colour-per-frame strips and the frame under chosen pixels is read back. Presses go straight to
 * mouseDown and mouseUp at a given height in the middle of the width. The fader's look-and-feel
 * layout is checked on its own and then through presses.
 */
#include <gtest/gtest.h>

#include "editor/controls/MovaraMovingBackgroundVerticalSlider.h"
#include "editor/controls/MovaraVerticalSlider.h"
#include "editor/controls/MovaraVerticalSwitchJ5.h"
#include "editor/lookandfeel/LookAndFeel_MovaraJ5.h"
#include "editor/lookandfeel/LookAndFeel_MovaraMMBVS.h"

#include "editor/controls/ImageControlTestSupport.h"

#include <cmath>

using namespace ImageControlTestSupport;

namespace
{
// Pressing at half the width leaves only the height to decide the value.
void pressAtHeight (juce::Component& c, float y)
{
    pressAt (c, { (float) c.getWidth() * 0.5f, y });
}

// Frame 0 for the value 0 plus one frame per hundredth up to 1.0.
constexpr int faderFrames = 101;
} // namespace

// The expected frame is the value times 100 rounded up: 0.00001 gives 0.001 and so frame 1, and
// 1.0 gives frame 100.
TEST (ImageSlider, FaderShowsTheFrameOfItsValueRoundedUp)
{
    MovaraMovingBackgroundVerticalSlider fader ("slider1Fader_");
    // The 4 x 3 frames match the fader's bounds, so each frame maps onto it pixel for pixel.
    fader.setImage (makeStrip (4, 3, faderFrames));
    fader.setBounds (0, 0, 4, 3);

    struct Case
    {
        double value;
        int frame;
    };
    // Only 0 itself shows frame 0; 100 x 0.07 lands a hair above 7 in double precision.
    const Case cases[] = { { 0.0, 0 }, { 0.00001, 1 }, { 0.07, 8 }, { 0.5, 50 }, { 0.99, 99 }, { 1.0, 100 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        fader.setValue (c.value, juce::dontSendNotification);
        const auto painted = paintComponent (fader);
        EXPECT_EQ (frameAt (painted, 0, 0), c.frame);
        EXPECT_EQ (frameAt (painted, 3, 2), c.frame);
    }
}

// 101 x 165 is 16665 rows; with 100 extra rows the strip is 16765 high, and 16765 / 101 still
// gives 165, so the same frame size results in both rounds.
TEST (ImageSlider, FaderCutsOneHundredAndOneFramesAndStretchesThemOverItself)
{
    // 25 x 16665 gives frames of 25 x 165; rows left over by the division never show.
    for (const int leftover : { 0, 100 })
    {
        SCOPED_TRACE (leftover);
        MovaraMovingBackgroundVerticalSlider fader ("levelKnob_");
        fader.setImage (makeStrip (25, 165, faderFrames, leftover));
        fader.setBounds (0, 0, 25, 165);
        fader.setValue (1.0, juce::dontSendNotification);

        const auto painted = paintComponent (fader);
        EXPECT_EQ (frameAt (painted, 0, 0), 100);
        EXPECT_EQ (frameAt (painted, 24, 164), 100);
    }

    // A frame smaller than the fader is stretched over all of it.
    MovaraMovingBackgroundVerticalSlider small ("small");
    small.setImage (makeStrip (2, 2, faderFrames));
    small.setBounds (0, 0, 10, 20);
    small.setValue (0.5, juce::dontSendNotification);
    const auto painted = paintComponent (small);
    EXPECT_EQ (frameAt (painted, 5, 10), 50);
}

// Setting a picture and clearing it again checks that the null picture is honoured afterwards, not
// only from construction.
TEST (ImageSlider, FaderWithANullPictureDrawsNothing)
{
    MovaraMovingBackgroundVerticalSlider fader ("slider2Fader_");
    fader.setBounds (0, 0, 4, 3);
    fader.setValue (0.5, juce::dontSendNotification);
    EXPECT_TRUE (isBlank (paintComponent (fader)));

    fader.setImage (makeStrip (4, 3, faderFrames));
    EXPECT_FALSE (isBlank (paintComponent (fader)));
    fader.setImage (juce::Image());
    EXPECT_TRUE (isBlank (paintComponent (fader)));
}

// The constructor alone fixes name, vertical style, no text box, a 0 to 1 range in steps of
// 0.00001 and the MMBVS look and feel.
TEST (ImageSlider, FaderIsAContinuousVerticalSliderWithItsOwnLookAndFeel)
{
    MovaraMovingBackgroundVerticalSlider fader ("slider3Fader_");
    EXPECT_EQ (fader.getName(), juce::String ("slider3Fader_"));
    EXPECT_EQ (fader.getSliderStyle(), juce::Slider::LinearVertical);
    EXPECT_EQ (fader.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_EQ (fader.getMinimum(), 0.0);
    EXPECT_EQ (fader.getMaximum(), 1.0);
    EXPECT_EQ (fader.getInterval(), 0.00001);
    EXPECT_NE (dynamic_cast<LookAndFeel_MovaraMMBVS*> (&fader.getLookAndFeel()), nullptr);
}

TEST (ImageSlider, FaderTravelRunsFromTwelvePixelsDownToTwentyFourAboveTheBottom)
{
    // The thumb radius is 11 for any slider, whatever its size.
    LookAndFeel_MovaraMMBVS lookAndFeel;
    juce::Slider anySlider;
    EXPECT_EQ (lookAndFeel.getSliderThumbRadius (anySlider), 11);

    struct Case
    {
        int width, height;
        juce::Rectangle<int> area;
    };
    // The travel starts at y 12 and leaves 24 rows below: 165 high gives 165 - 12 - 24 = 129; at
    // 36 nothing is left, and heights of 20 or 0 give height 0, not a negative one.
    const Case cases[] = { { 25, 165, { 0, 12, 25, 129 } }, { 25, 36, { 0, 12, 25, 0 } }, { 25, 20, { 0, 12, 25, 0 } }, { 0, 0, { 0, 12, 0, 0 } } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.height);
        juce::Slider slider;
        slider.setSize (c.width, c.height);
        const auto layout = lookAndFeel.getSliderLayout (slider);
        EXPECT_EQ (layout.sliderBounds, c.area);
        EXPECT_TRUE (layout.textBoxBounds.isEmpty());
    }

    MovaraMovingBackgroundVerticalSlider fader ("slider4Fader_");
    fader.setBounds (0, 0, 25, 165);
    fader.setVisible (true);

    struct Press
    {
        float y;
        double value;
    };
    // The travel runs from y 12 to 141 (12 + 129): 12 gives the top value 1.0, 141 gives 0.0, the
    // midpoint 76.5 gives 0.5, and presses above or below it clamp.
    const Press presses[] = { { 5.0f, 1.0 }, { 12.0f, 1.0 }, { 76.5f, 0.5 }, { 141.0f, 0.0 }, { 150.0f, 0.0 } };

    for (const auto& p : presses)
    {
        SCOPED_TRACE (p.y);
        // Resetting to 0.25 before each press keeps one result from carrying over into the next
        // case.
        fader.setValue (0.25, juce::dontSendNotification);
        pressAtHeight (fader, p.y);
        EXPECT_NEAR (fader.getValue(), p.value, 1.0e-9);
    }
}

TEST (ImageSlider, BaseSliderDrawsItsBackgroundWholeAtItsOwnSize)
{
    // The derived class assigns backgroundImage_ directly, since the base has no setter used here.
    struct SliderWithBackground : MovaraVerticalSlider
    {
        SliderWithBackground() : MovaraVerticalSlider ("base") { backgroundImage_ = makeStrip (3, 4, 1); }
    };

    SliderWithBackground slider;
    slider.setBounds (0, 0, 6, 8);
    const auto painted = paintComponent (slider);
    // The 3 x 4 background is drawn at the top left unscaled: (2, 3) is its last pixel, while (3,
    // 3) and (2, 4) just beyond it stay transparent in the 6 x 8 slider.
    EXPECT_EQ (frameAt (painted, 2, 3), 0);
    EXPECT_EQ (painted.getPixelAt (3, 3).getAlpha(), 0);
    EXPECT_EQ (painted.getPixelAt (2, 4).getAlpha(), 0);
}

namespace
{
// The type switch as the editor sets it up: 43 x 71, lever up for the value 0, drag length 45.
struct EditorTypeSwitch
{
    EditorTypeSwitch()
    {
        typeSwitch.setLookAndFeel (&lookAndFeel);
        // The strip is 43 x 213, cut into three frames of 43 x 71, one per position.
        typeSwitch.setImage (makeStrip (43, 71, 3));
        typeSwitch.setReversed (false);
        typeSwitch.setBounds (0, 0, 43, 71);
        typeSwitch.setDragLength (45.0);
        typeSwitch.setVisible (true);
    }

    // The switch is declared after its look and feel, so it is destroyed first; the look and feel
    // is detached before either member goes.
    ~EditorTypeSwitch() { typeSwitch.setLookAndFeel (nullptr); }

    LookAndFeel_MovaraJ5 lookAndFeel;
    MovaraVerticalSwitchJ5 typeSwitch { "typeKnob_" };
};
} // namespace

TEST (ImageSlider, SwitchFrameFollowsTheValueOrItsReverse)
{
    EditorTypeSwitch s;
    // Three frames give three states, and so value steps of 0.5 over 0 to 1.
    EXPECT_EQ (s.typeSwitch.getNumStates(), 3);
    EXPECT_EQ (s.typeSwitch.getInterval(), 0.5);

    struct Case
    {
        double value;
        bool reversed;
        int frame;
    };
    // Unreversed, the value 0 shows the last frame and 1.0 the first; reversed, the frame index
    // follows the value directly.
    const Case cases[] = { { 0.0, false, 2 }, { 0.5, false, 1 }, { 1.0, false, 0 }, { 0.0, true, 0 }, { 0.5, true, 1 }, { 1.0, true, 2 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.value) + (c.reversed ? " reversed" : ""));
        s.typeSwitch.setReversed (c.reversed);
        s.typeSwitch.setSwitchValue (c.value);
        const auto painted = paintComponent (s.typeSwitch);
        EXPECT_EQ (frameAt (painted, 0, 0), c.frame);
        EXPECT_EQ (frameAt (painted, 42, 70), c.frame);
    }

    // The frame is drawn at its own size, not stretched over a larger switch.
    s.typeSwitch.setBounds (0, 0, 50, 80);
    const auto painted = paintComponent (s.typeSwitch);
    EXPECT_EQ (painted.getPixelAt (45, 40).getAlpha(), 0);
    EXPECT_EQ (painted.getPixelAt (20, 75).getAlpha(), 0);
}

TEST (ImageSlider, SwitchStateMapsToEqualValueStepsWithoutNotifying)
{
    EditorTypeSwitch s;
    int notifications = 0;
    s.typeSwitch.onValueChange = [&] { ++notifications; };

    // setState sets the value to the state times the interval, e.g. state 1 to 0.5, without
    // calling onValueChange.
    s.typeSwitch.setState (1);
    EXPECT_EQ (s.typeSwitch.getSwitchValue(), 0.5);
    EXPECT_EQ (s.typeSwitch.getState(), 1);
    s.typeSwitch.setState (2);
    EXPECT_EQ (s.typeSwitch.getValue(), 1.0);
    EXPECT_EQ (s.typeSwitch.getState(), 2);
    s.typeSwitch.setState (0);
    EXPECT_EQ (s.typeSwitch.getState(), 0);
    EXPECT_EQ (notifications, 0);

    // Without a picture there are no positions: every state lands on 0, and range and frame
    // size stay as the last picture left them.
    s.typeSwitch.setState (2);
    s.typeSwitch.setImage (juce::Image());
    EXPECT_EQ (s.typeSwitch.getNumStates(), 0);
    EXPECT_EQ (s.typeSwitch.getInterval(), 0.5);
    EXPECT_TRUE (isBlank (paintComponent (s.typeSwitch)));
    s.typeSwitch.setState (2);
    EXPECT_EQ (s.typeSwitch.getValue(), 0.0);

    // A switch that never had a picture has neither states nor an interval, and setState leaves it
    // at 0.
    MovaraVerticalSwitchJ5 bare ("bare");
    EXPECT_EQ (bare.getNumStates(), 0);
    EXPECT_EQ (bare.getInterval(), 0.0);
    bare.setState (1);
    EXPECT_EQ (bare.getValue(), 0.0);
}

TEST (ImageSlider, SwitchPressHeightSelectsThePosition)
{
    EditorTypeSwitch s;
    int notifications = 0;
    s.typeSwitch.onValueChange = [&] { ++notifications; };

    // The travel area runs from y 9 to 62; the whole range lies in its first 45/71.
    struct Press
    {
        float y;
        double value;
    };
    // The travel is 53 rows; 53 x 45 / 71 is about 33.6 rows for the whole range, so values round
    // to the nearest 0.5 step with boundaries near y 17.4 (9 + 8.4) and y 34.2 (9 + 25.2), and
    // heights outside clamp to 0 or 1.
    const Press presses[] = { { 0.0f, 0.0 }, { 9.0f, 0.0 }, { 17.3f, 0.0 }, { 17.5f, 0.5 }, { 34.1f, 0.5 }, { 34.3f, 1.0 }, { 50.0f, 1.0 }, { 70.0f, 1.0 } };

    for (const auto& p : presses)
    {
        SCOPED_TRACE (p.y);
        // The switch is first set away from the value expected, so every press changes the value
        // and must notify exactly once.
        s.typeSwitch.setState (p.value == 0.5 ? 0 : 1);
        const int before = notifications;
        pressAtHeight (s.typeSwitch, p.y);
        EXPECT_EQ (s.typeSwitch.getValue(), p.value);
        EXPECT_EQ (notifications, before + 1);
    }
}

TEST (ImageSlider, SwitchTravelMappingsAreEachOthersInverse)
{
    EditorTypeSwitch s;
    // An interval of 0 makes the range continuous, so the round trip through the proportion must
    // come back without snapping.
    s.typeSwitch.setSwitchRange (0.0, 1.0, 0.0);

    for (const double value : { 0.0, 0.1, 0.5, 0.9, 1.0 })
    {
        SCOPED_TRACE (value);
        const double proportion = s.typeSwitch.valueToProportionOfLength (value);
        EXPECT_NEAR (s.typeSwitch.proportionOfLengthToValue (proportion), value, 1.0e-12);
    }

    // Moving down raises the value, and it is full once the drag length is used up.
    EXPECT_EQ (s.typeSwitch.proportionOfLengthToValue (1.0), 0.0);
    EXPECT_NEAR (s.typeSwitch.proportionOfLengthToValue (1.0 - 45.0 / 71.0), 1.0, 1.0e-12);
    EXPECT_EQ (s.typeSwitch.proportionOfLengthToValue (0.0), 1.0);

    // A switch not yet placed (no height) must still map to finite values.
    MovaraVerticalSwitchJ5 unplaced ("unplaced");
    unplaced.setDragLength (45.0);
    EXPECT_TRUE (std::isfinite (unplaced.valueToProportionOfLength (0.5)));
    EXPECT_TRUE (std::isfinite (unplaced.proportionOfLengthToValue (0.5)));
    unplaced.setSize (43, 71);
    unplaced.setDragLength (0.0);
    EXPECT_TRUE (std::isfinite (unplaced.valueToProportionOfLength (0.5)));
    EXPECT_TRUE (std::isfinite (unplaced.proportionOfLengthToValue (1.0)));
}
