#pragma once

#include "ArtFonts.h"

// The pictures of the overlay dialogs: panels, title captions, button faces and alert icons.
// The 325 x 454 overlays are transparent outside the boxes their users expect them in.
namespace dialogs
{
juce::Image dialogBackground();
juce::Image browserBackground();

// A title caption centred in the browser's title box.
juce::Image titleOverlay (const ArtFonts& fonts, const juce::String& caption);

// A two-frame face: released, then pressed with its caption dimmed.
juce::Image buttonFace (const ArtFonts& fonts, const juce::String& caption);

juce::Image warningIcon();
juce::Image successIcon();
juce::Image errorIcon();
}
