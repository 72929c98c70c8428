#pragma once

// Read before every source of the Windows host tests: they name the plug-in as
// PONDREL_VST3_BUNDLE, as on Linux. JUCE's Windows hosting finds a plug-in only from the inner
// file of its bundle, so the name is that file: the built one, or another (the installed one)
// named by PONDREL_VST3_PLUGIN.
#include <juce_core/juce_core.h>

inline juce::String pondrelPluginUnderTest()
{
    return juce::SystemStats::getEnvironmentVariable ("PONDREL_VST3_PLUGIN", PONDREL_BUILT_VST3_PLUGIN);
}

#define PONDREL_VST3_BUNDLE pondrelPluginUnderTest()
