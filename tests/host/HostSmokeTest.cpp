/*
 * Checks that the built VST3 bundle yields exactly one plug-in type, named "Pondrel TX5148".
 */
#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

TEST (HostSmoke, BundleLoads)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, PONDREL_VST3_BUNDLE);
    ASSERT_EQ (found.size(), 1);
    EXPECT_EQ (found[0]->name, juce::String ("Pondrel TX5148"));
}
