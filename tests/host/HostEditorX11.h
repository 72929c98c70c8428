#pragma once

// What the host tests need from the X server to reach into a plug-in's own window: the
// plug-in's editor runs on its own copy of JUCE in its own X window (embedded with XEmbed),
// so its components are out of the host's reach; only X events and pixels get through.
// libX11 is opened at run time: JUCE does the same, and the test program does not link it.
#include <juce_graphics/juce_graphics.h>

namespace HostEditorX11
{
using WindowId = unsigned long;

// False when there is no X server or no libX11.
bool isAvailable();

// The first window below parent (at any depth) with exactly this size; 0 when there is none.
WindowId findDescendantOfSize (WindowId parent, int width, int height);

// A left-button press and release at a point of the window, delivered to the program that
// made the window, as the X server delivers a real click.
void click (WindowId window, juce::Point<int> position);

// The window's pixels as the X server shows them.
juce::Image capture (WindowId window);

// Where the window's top-left corner lies on the screen.
juce::Point<int> screenPosition (WindowId window);

// True when the window with the X keyboard focus is this window or lies inside it.
bool hasKeyboardFocus (WindowId window);
}
