#pragma once

// Helpers shared by the dialog, save-browser and about-box tests: a real window to host the
// overlays (JUCE ends the modal state of anything that is not showing), message pumping,
// child lookup by component name, temporary folders and optional snapshots.

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/TemporaryFolders.h"
#include "editor/lookandfeel/LookAndFeel_MovaraJ5.h"
#include "support/ImageComparison.h"
#include "support/MessagePumping.h"

#include <functional>

namespace DialogTestSupport
{
using MessagePumping::pump;

// With the dialog tests' own default wait of three seconds.
inline bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = 3000)
{
    return MessagePumping::pumpUntil (condition, timeoutMs);
}

template <typename ComponentType = juce::Component>
ComponentType* findChild (juce::Component& parent, const juce::String& name)
{
    for (auto* child : parent.getChildren())
    {
        if (child->getName() == name)
            if (auto* typed = dynamic_cast<ComponentType*> (child))
                return typed;

        if (auto* found = findChild<ComponentType> (*child, name))
            return found;
    }

    return nullptr;
}

// Direct children only: dialogs nest dialogs with buttons of the same names.
template <typename ComponentType = juce::Component>
ComponentType* directChild (juce::Component& parent, const juce::String& name)
{
    for (auto* child : parent.getChildren())
        if (child->getName() == name)
            if (auto* typed = dynamic_cast<ComponentType*> (child))
                return typed;

    return nullptr;
}

template <typename ComponentType>
ComponentType* findChildOfType (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
        if (auto* typed = dynamic_cast<ComponentType*> (child))
            return typed;

    return nullptr;
}

inline bool isModal (const juce::Component& c) { return c.isCurrentlyModal (false); }
inline bool isFront (const juce::Component& c) { return juce::Component::getCurrentlyModalComponent (0) == &c; }

// Leaves every modal state, so that one test's leftovers cannot steer the next one.
inline void endAllModalStates()
{
    while (auto* modal = juce::Component::getCurrentlyModalComponent (0))
        modal->exitModalState (0);
}

// The editor's stand-in: a 325 x 454 window on the desktop, with the editor's look-and-feel
// as the default while it is open.
class HostWindow : public juce::Component
{
public:
    HostWindow()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        setSize (325, 454);
        setOpaque (true);
        addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        setVisible (true);
        toFront (true);
    }

    ~HostWindow() override
    {
        endAllModalStates();
        removeFromDesktop();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff3a4a5a)); }

    // A real press and release at a point of the window, through its peer, as the mouse does it.
    void click (juce::Point<int> position)
    {
        auto* peer = getPeer();
        ASSERT_NE (peer, nullptr);
        const auto pos = position.toFloat();
        const auto now = juce::Time::currentTimeMillis();
        using Source = juce::MouseInputSource;
        peer->handleMouseEvent (Source::InputSourceType::mouse, pos, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                Source::defaultPressure, Source::defaultOrientation, now);
        peer->handleMouseEvent (Source::InputSourceType::mouse, pos, juce::ModifierKeys(),
                                Source::defaultPressure, Source::defaultOrientation, now + 20);
    }

    bool pressKey (const juce::KeyPress& key)
    {
        auto* peer = getPeer();
        return peer != nullptr && peer->handleKeyPress (key);
    }

private:
    LookAndFeel_MovaraJ5 lookAndFeel;
};

// Writes a picture of the component to out/dialogs/<name>.png when PONDREL_DIALOG_SNAPSHOTS
// is set in the environment; tests otherwise leave the source tree alone.
inline void snapshot (juce::Component& component, const juce::String& name)
{
    if (juce::SystemStats::getEnvironmentVariable ("PONDREL_DIALOG_SNAPSHOTS", {}).isEmpty())
        return;

    const auto folder = juce::File (PONDREL_SOURCE_DIR).getChildFile ("out/dialogs");
    folder.createDirectory();
    const auto file = folder.getChildFile (name + ".png");
    file.deleteFile();

    // Snapshot the window area, so that the overlay is seen over what lies beneath it.
    auto* top = component.getTopLevelComponent();
    const auto image = top->createComponentSnapshot (top->getLocalBounds(), true, 1.0f);
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}

using ImageComparison::samePixels;
}
