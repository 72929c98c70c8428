#pragma once

#include <juce_core/juce_core.h>

// Copies the factory presets from the machine-wide folder into the user's preset folder.
// The two versioned sets ("Ver.1.0.0", "Ver.1.1.0") are each copied until a copy succeeds,
// which the caller records in the settings file; the complete set ("All") is copied only
// into a user who has neither versioned set and no preset folder yet, and is not recorded.
namespace MovaraDefaultPresetInstaller
{
// factoryRoot holds the three sets as sub-folders. Each flag that is false on entry and whose
// set exists becomes the result of copying that set; the flags are left alone otherwise.
void install (const juce::File& factoryRoot, const juce::File& userPresetRoot,
              bool& v100Copied, bool& v110Copied);
}
