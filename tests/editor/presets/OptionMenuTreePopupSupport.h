#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// Drives a synchronous popup menu from inside its modal loop: once the menu window is the
// modal component, each tick either presses the next key in it or runs the next action.
// Needs a real X server (run the test program under xvfb-run with a window manager).
class MenuDriver : private juce::Timer
{
public:
    using Step = std::function<void()>;

    explicit MenuDriver (std::vector<Step> stepsToRun) : steps (std::move (stepsToRun)) { startTimer (30); }
    ~MenuDriver() override { stopTimer(); }

    // Highlights the n-th active entry of the open menu (counting from 1) and picks it.
    static std::vector<Step> pickEntry (int n)
    {
        std::vector<Step> result;
        for (int i = 0; i < n; ++i)
            result.push_back (press (juce::KeyPress::downKey));
        result.push_back (press (juce::KeyPress::returnKey));
        return result;
    }

    static Step press (int keyCode)
    {
        return [keyCode] {
            if (auto* menu = juce::Component::getCurrentlyModalComponent())
                menu->keyPressed (juce::KeyPress (keyCode));
        };
    }

    static Step dismiss()
    {
        return [] { juce::PopupMenu::dismissAllActiveMenus(); };
    }

    bool sawMenu() const { return menuSeen; }
    bool ranAllSteps() const { return next >= steps.size(); }

private:
    void timerCallback() override
    {
        if (juce::Component::getCurrentlyModalComponent() == nullptr)
            return;

        menuSeen = true;

        if (next < steps.size())
            steps[next++]();
    }

    std::vector<Step> steps;
    size_t next = 0;
    bool menuSeen = false;
};

// Only one process at a time may own the keyboard focus, and test programs run side by side in
// one X server: tests that need the focus for a while hold this lock, so that they do not take
// it from each other. Holding it, a test also has the pointer: tests that send real X events
// leave it wherever they last clicked, and a menu that opens under it highlights the entry
// there, so it goes to the screen's far corner, away from every test's windows and menus.
class ScopedFocusLock
{
public:
    ScopedFocusLock()
    {
        lock.enter();

        if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
            juce::Desktop::setMousePosition (display->totalArea.getBottomRight() - juce::Point<int> (1, 1));
    }

    ~ScopedFocusLock() { lock.exit(); }

private:
    juce::InterProcessLock lock { "pondrel-tests-keyboard-focus" };
};

// Puts a component on the desktop away from the pointer, so that the pointer does not hover
// over the menu that opens below it, and waits until it has the keyboard focus: an open menu
// closes itself when no window of the process is focused.
inline void showOnDesktop (juce::Component& component)
{
    component.setBounds (40, 40, 192, 26);
    component.setWantsKeyboardFocus (true);
    component.addToDesktop (0);
    component.setVisible (true);
    component.toFront (true);

    for (int i = 0; i < 250 && ! component.hasKeyboardFocus (true); ++i)
    {
        component.grabKeyboardFocus();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }
}

inline juce::MouseEvent fakeClickOn (juce::Component& component)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {},
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                             &component, &component, now, {}, now, 1, false);
}

// Clicks the component and drives the menu that it opens. A menu closes itself when another
// process takes the keyboard focus (tests share one X server); closing without a pick changes
// nothing, so the click is simply made again, after beforeEachClick has set the stage anew.
inline bool clickAndDrive (juce::Component& component, const std::vector<MenuDriver::Step>& steps,
                           const std::function<void()>& beforeEachClick = {})
{
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        const juce::Component::SafePointer<juce::Component> alive (&component);

        if (beforeEachClick)
            beforeEachClick();

        if (attempt > 0)
        {
            component.grabKeyboardFocus();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        }

        MenuDriver driver (steps);
        component.mouseDown (fakeClickOn (component));

        if (driver.ranAllSteps() || alive == nullptr)
            return true;
    }

    return false;
}
