/*
 * Tests the about box, a splash panel hosted as a hidden child of a test window and shown with a
 * version string. The tests check the text, bounds and colour of its two labels, then check that
 * keys and clicks on those labels keep it open while a click anywhere else closes it. A final
 * reopen checks that the text survives a close.
 */
#include "editor/dialogs/DialogTestSupport.h"

#include "editor/dialogs/MovaraSplashScreen.h"

using namespace DialogTestSupport;

namespace
{
class AboutBox : public ::testing::Test
{
protected:
    // Added hidden at 325 by 454, so every test starts with the box not visible and must call
    // open().
    AboutBox()
    {
        host.addChildComponent (box);
        box.setBounds (0, 0, 325, 454);
    }

    void open()
    {
        // The text is set before show(), so the label holds it when the box appears, and every
        // reopen sets it again.
        box.setVersionText ("1.1.0 (64bit)");
        box.show();
    }

    HostWindow host;
    MovaraSplashScreen box { "aboutContainer_" };
};
}

TEST_F (AboutBox, OpensModallyWithTheVersionInWhite)
{
    EXPECT_FALSE (box.isVisible());
    open();
    snapshot (box, "about");

    EXPECT_TRUE (box.isVisible());
    EXPECT_TRUE (isFront (box));

    auto* version = directChild<juce::Label> (box, "versionLabel_");
    ASSERT_NE (version, nullptr);
    EXPECT_EQ (version->getText(), juce::String ("1.1.0 (64bit)"));
    EXPECT_EQ (version->getBounds(), juce::Rectangle<int> (150, 112, 100, 16));
    EXPECT_EQ (version->getJustificationType(), juce::Justification (juce::Justification::bottomLeft));
    EXPECT_EQ (version->findColour (juce::Label::textColourId), juce::Colour (0xffffffff));

    // The second label sits 15 pixels below the version label (112 + 15 = 127), with the same
    // width and height, and shows no text.
    auto* second = directChild<juce::Label> (box, "penggunaLabel_");
    ASSERT_NE (second, nullptr);
    EXPECT_TRUE (second->getText().isEmpty());
    EXPECT_EQ (second->getBounds(), juce::Rectangle<int> (150, 127, 100, 16));
}

TEST_F (AboutBox, KeysAndPressesOnTheLabelsLeaveItOpen)
{
    open();

    host.pressKey (juce::KeyPress (juce::KeyPress::escapeKey));
    host.pressKey (juce::KeyPress ('a'));
    // Both clicks land on labels: (160, 120) falls inside the version label (x 150 to 250, y 112
    // to 128), and (240, 135) falls inside the second label (y 127 to 143).
    host.click ({ 160, 120 });
    host.click ({ 240, 135 });
    pump (60);

    EXPECT_TRUE (box.isVisible());
    EXPECT_TRUE (isFront (box));
}

TEST_F (AboutBox, APressAnywhereElseClosesIt)
{
    // The transparent border of the picture counts as the box.
    for (auto point : { juce::Point<int> (2, 2), juce::Point<int> (160, 300), juce::Point<int> (149, 120) })
    {
        SCOPED_TRACE (point.toString());
        open();
        host.click (point);
        pump (60);

        EXPECT_FALSE (box.isVisible());
        EXPECT_FALSE (isModal (box));
    }

    // Opened again it shows the same text.
    open();
    EXPECT_EQ (directChild<juce::Label> (box, "versionLabel_")->getText(), juce::String ("1.1.0 (64bit)"));
}
