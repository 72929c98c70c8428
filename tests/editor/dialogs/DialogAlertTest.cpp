/*
 * Tests the alert panel. ProbedAlert exposes its protected background and icon pictures so they
 * can be compared pixel for pixel with what getIconImage and getButtonImage return. The fixture
 * hosts the alert hidden in a test window with the parent flag off, so closing hands no modal
 * state to the host, and gives it a message up front. The tests cover layout for each button count
 * and icon kind, ignored button counts, painting, closing by either button, the picture tables,
 * and Return reaching OK once it has the focus.
 */
#include "editor/dialogs/DialogTestSupport.h"

#include "editor/dialogs/MovaraAlertComponent.h"
#include "editor/presets/OptionMenuTreePopupSupport.h"

using namespace DialogTestSupport;

namespace
{
// Opens the protected pictures to the tests, which compare them with the tables' pictures.
struct ProbedAlert : MovaraAlertComponent
{
    using MovaraAlertComponent::backgroundImage_;
    using MovaraAlertComponent::iconImage_;
    using MovaraAlertComponent::MovaraAlertComponent;
};

class DialogAlert : public ::testing::Test
{
protected:
    DialogAlert()
    {
        host.addChildComponent (alert);
        alert.setBounds (0, 0, 325, 454);
        alert.setParentIsModal (false);
        alert.setMessage ("Something to say.");
    }

    // Dereferences the lookup without a check, so it relies on both buttons existing, which the
    // first test asserts.
    juce::Button& button (const juce::String& name) { return *directChild<juce::Button> (alert, name); }

    HostWindow host;
    ProbedAlert alert { "alert_" };
};
}

TEST_F (DialogAlert, StartsHiddenWithBothButtonsAndTheMessageLabel)
{
    EXPECT_FALSE (alert.isVisible());
    EXPECT_EQ (alert.getWidth(), 325);
    EXPECT_EQ (alert.getHeight(), 454);
    ASSERT_NE (directChild<juce::Button> (alert, "OK"), nullptr);
    ASSERT_NE (directChild<juce::Button> (alert, "CANCEL"), nullptr);

    auto* label = directChild<juce::Label> (alert, "titleText_");
    ASSERT_NE (label, nullptr);
    EXPECT_EQ (label->getText(), juce::String ("Something to say."));
    EXPECT_EQ (label->findColour (juce::Label::textColourId), juce::Colour (0xffffffff));
}

TEST_F (DialogAlert, ShowLaysOutButtonsAndIconForEachCall)
{
    struct Case
    {
        // buttons and iconKind are passed straight to show(); expectedPicture is the table kind
        // whose icon picture the shown icon must match.
        int buttons, iconKind;
        juce::Rectangle<int> ok;
        bool cancelShown;
        int expectedPicture;
        const char* snapshotName;
    };

    // In this order on one panel: a shown panel is laid out again by the next show.
    const Case cases[] = {
        { 2, MovaraAlertComponent::alertWarning, { 16, 307, 132, 51 }, true, 1, "alert-two-buttons-warning" },
        { 1, MovaraAlertComponent::alertError, { 97, 307, 132, 51 }, false, 4, "alert-one-button-error" },
        { 1, 7, { 97, 307, 132, 51 }, false, 1, "alert-unknown-icon" },
        { 2, MovaraAlertComponent::alertSuccess, { 16, 307, 132, 51 }, true, 3, "alert-two-buttons-success" },
    };

    // With two buttons, OK sits at x 16 beside CANCEL at x 179. With one button, OK is centred:
    // (325 - 132) / 2 = 96.5, which rounds to 97. Kind 7 is no named kind and is expected to show
    // picture 1.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.snapshotName);
        alert.show (c.buttons, c.iconKind);

        EXPECT_TRUE (alert.isVisible());
        EXPECT_TRUE (isFront (alert));
        // The message label keeps the same bounds whatever the button count or icon.
        EXPECT_EQ (directChild (alert, "titleText_")->getBounds(), juce::Rectangle<int> (32, 136, 261, 181));
        EXPECT_EQ (button ("OK").getBounds(), c.ok);
        EXPECT_EQ (button ("CANCEL").isVisible(), c.cancelShown);
        if (c.cancelShown)
        {
            EXPECT_EQ (button ("CANCEL").getBounds(), juce::Rectangle<int> (179, 307, 132, 51));
        }
        EXPECT_TRUE (samePixels (alert.iconImage_, alert.getIconImage (c.expectedPicture)));

        snapshot (alert, c.snapshotName);
    }
}

// A count of 0 or 3 neither shows a hidden alert nor makes anything modal, and on a shown alert it
// leaves the earlier buttons and icon in place.
TEST_F (DialogAlert, ButtonCountsOtherThanOneOrTwoChangeNothing)
{
    for (int count : { 0, 3 })
    {
        alert.show (count, MovaraAlertComponent::alertError);
        EXPECT_FALSE (alert.isVisible());
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent (0), nullptr);
    }

    // Shown first with two buttons and the warning icon, so the ignored calls that follow can be
    // seen to keep that layout.
    alert.show (2, MovaraAlertComponent::alertWarning);

    for (int count : { 0, 3 })
    {
        alert.show (count, MovaraAlertComponent::alertError);
        EXPECT_TRUE (alert.isVisible());
        EXPECT_TRUE (isFront (alert));
        EXPECT_TRUE (button ("CANCEL").isVisible());
        EXPECT_TRUE (samePixels (alert.iconImage_, alert.getIconImage (MovaraAlertComponent::alertWarning)));
    }
}

TEST_F (DialogAlert, PaintsTheIconTwelvePixelsBelowTheTop)
{
    alert.show (1, MovaraAlertComponent::alertError);

    // The image is cleared to transparent and painted through paint() directly, so only the
    // alert's own drawing is compared, with no window or children involved.
    juce::Image painted (juce::Image::ARGB, 325, 454, true);
    {
        juce::Graphics g (painted);
        alert.paint (g);
    }

    // The icon pictures are as wide as the panel: centred they start at x 0.
    juce::Image expected (juce::Image::ARGB, 325, 454, true);
    {
        juce::Graphics g (expected);
        g.drawImageAt (alert.backgroundImage_, 0, 0);
        // The background goes at the origin and the error icon goes at x 0, y 12; the result must
        // match paint() exactly.
        g.drawImageAt (alert.getIconImage (MovaraAlertComponent::alertError), 0, 12);
    }

    EXPECT_TRUE (samePixels (painted, expected));
}

TEST_F (DialogAlert, OkAndCancelBothClose)
{
    for (const char* name : { "OK", "CANCEL" })
    {
        SCOPED_TRACE (name);
        alert.show (2, MovaraAlertComponent::alertWarning);
        button (name).triggerClick();
        EXPECT_TRUE (pumpUntil ([this] { return ! alert.isVisible(); }));
        EXPECT_FALSE (isModal (alert));
    }
}

// A standalone alert with no host, since only the picture tables are read.
TEST (DialogPictureTables, KindsMapToTheirPictures)
{
    MovaraAlertComponent alert ("alert_");
    const auto face = [&] (int kind) { return alert.getButtonImage (kind); };

    // The face is as wide as the 132-pixel buttons laid out by show().
    EXPECT_EQ (face (1).getWidth(), 132);
    EXPECT_EQ (face (1).getHeight(), 102);

    // Kinds that share a picture.
    for (int kind : { 0, 2, 6, 11, 42 })
        EXPECT_TRUE (samePixels (face (kind), face (MovaraAlertComponent::okFace))) << "face " << kind;
    // Kinds 0, 2, 6, 11 and 42, the last far outside any named kind, all share the OK face, and
    // kind 4 shares the cancel face.
    EXPECT_TRUE (samePixels (face (4), face (MovaraAlertComponent::cancelFace)));
    EXPECT_TRUE (samePixels (alert.getIconImage (MovaraAlertComponent::alertOkFace), face (MovaraAlertComponent::okFace)));
    EXPECT_TRUE (samePixels (alert.getIconImage (0), alert.getIconImage (MovaraAlertComponent::alertWarning)));

    // Kinds with pictures of their own (each face carries its own caption).
    const int distinctFaces[] = { 1, 3, 5, 7, 8, 9, 10 };
    // Each unordered pair is compared once because of a < b: seven kinds give 21 comparisons.
    for (int a : distinctFaces)
        for (int b : distinctFaces)
        {
            if (a < b)
            {
                EXPECT_FALSE (samePixels (face (a), face (b))) << "faces " << a << " and " << b;
            }
        }

    // The icons for kinds 1, 3 and 4, which the show cases expect, must all differ.
    for (auto [a, b] : { std::pair { 1, 3 }, std::pair { 1, 4 }, std::pair { 3, 4 } })
        EXPECT_FALSE (samePixels (alert.getIconImage (a), alert.getIconImage (b))) << "icons " << a << " and " << b;
}

// The panel's buttons take no keyboard focus, but the alert's keep it: showing the alert gives
// the focus to OK, where Return presses it.
TEST_F (DialogAlert, ReturnPressesOkOnceShown)
{
    ScopedFocusLock focusLock;
    alert.show (2, MovaraAlertComponent::alertWarning);

    // The focus needs the window to have the X focus first.
    ASSERT_TRUE (pumpUntil ([this] {
        // Retried on every pass of the wait: the host is brought to the front and the alert asked
        // for the focus until OK actually holds it.
        if (! button ("OK").hasKeyboardFocus (false))
        {
            host.toFront (true);
            alert.grabKeyboardFocus();
        }
        return button ("OK").hasKeyboardFocus (false);
    }));

    // Return must be used by the focused OK, which then closes the alert as a click would.
    EXPECT_TRUE (host.pressKey (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (pumpUntil ([this] { return ! alert.isVisible(); }));
}
