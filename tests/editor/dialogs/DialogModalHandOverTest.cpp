#include "editor/dialogs/DialogTestSupport.h"

#include "editor/dialogs/MovaraAlertComponent.h"

using namespace DialogTestSupport;

// Showing takes the modal state only from a parent that holds it; closing gives it to the
// parent whenever the parent is not the front modal component, also when it never had it.
TEST (DialogModalHandOver, FollowsTheParentFlag)
{
    struct Case
    {
        bool parentIsModal, parentModalBefore, parentModalWhileShown, parentModalAfter;
    };

    const Case cases[] = {
        { true, true, false, true },
        { true, false, false, true },
        { false, true, true, true },
        { false, false, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "parentIsModal " << c.parentIsModal << ", parent modal before " << c.parentModalBefore);

        HostWindow host;
        juce::Component parent ("parent");
        host.addAndMakeVisible (parent);
        parent.setBounds (host.getLocalBounds());

        MovaraAlertComponent alert ("alertComponent_");
        parent.addChildComponent (alert);
        alert.setBounds (parent.getLocalBounds());
        alert.setParentIsModal (c.parentIsModal);

        if (c.parentModalBefore)
            parent.enterModalState (true, nullptr, false);

        alert.show (1, MovaraAlertComponent::alertWarning);
        EXPECT_TRUE (isFront (alert));
        EXPECT_EQ (isModal (parent), c.parentModalWhileShown);

        // Closed by its own OK button, as the user does it.
        directChild<juce::Button> (alert, "OK")->triggerClick();
        EXPECT_TRUE (pumpUntil ([&] { return ! alert.isVisible(); }));
        EXPECT_FALSE (isModal (alert));
        EXPECT_EQ (isModal (parent), c.parentModalAfter);
        if (c.parentModalAfter)
        {
            EXPECT_TRUE (isFront (parent));
        }

        endAllModalStates();
    }
}

TEST (DialogModalHandOver, ShowingTwiceKeepsTheModalState)
{
    HostWindow host;
    MovaraAlertComponent alert ("alert_");
    host.addChildComponent (alert);
    alert.setBounds (host.getLocalBounds());

    alert.show (2, MovaraAlertComponent::alertWarning);
    alert.show (1, MovaraAlertComponent::alertError);

    EXPECT_TRUE (isFront (alert));
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 1);
    alert.close();
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
}
