#pragma once

// Loading the built bundle the way a host does, for the glitch, validation and soak tests.

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace pondrel::hosting
{
// The plug-in looks for its presets under HOME; every test program gets a fresh one so that
// nothing reads or writes the real home folder. Called before the first instance is loaded.
inline void useTemporaryHome()
{
    struct TemporaryHome
    {
        std::filesystem::path folder;

        TemporaryHome()
        {
            char pattern[] = "/tmp/pondrel-host-home-XXXXXX";
            folder = ::mkdtemp (pattern);
            std::filesystem::create_directories (folder / "Documents");
            ::setenv ("HOME", folder.c_str(), 1);
            ::setenv ("XDG_DOCUMENTS_DIR", (folder / "Documents").c_str(), 1);
        }

        ~TemporaryHome()
        {
            std::error_code ignored;
            std::filesystem::remove_all (folder, ignored);
        }
    };

    static TemporaryHome home;
}

inline juce::PluginDescription describePondrel()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, PONDREL_VST3_BUNDLE);
    return found.isEmpty() ? juce::PluginDescription() : *found[0];
}

// Message thread only, as hosts create instances.
inline std::unique_ptr<juce::AudioPluginInstance> loadPondrel()
{
    useTemporaryHome();
    static const auto description = describePondrel();

    juce::VST3PluginFormat format;
    juce::String error;
    auto instance = format.createInstanceFromDescription (description, 48000.0, 512, error);
    EXPECT_NE (instance, nullptr) << error;
    return instance;
}

// The plug-in's own parameter by its name (the host adds bypass and program parameters).
inline juce::AudioProcessorParameter* findParameter (juce::AudioProcessor& instance, const juce::String& name)
{
    for (auto* parameter : instance.getParameters())
        if (parameter->getName (256) == name)
            return parameter;

    ADD_FAILURE() << "no parameter " << name;
    return nullptr;
}

inline juce::AudioProcessor::BusesLayout makeLayout (int inputChannels, int outputChannels)
{
    const auto set = [] (int channels) { return channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo(); };

    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set (inputChannels));
    layout.outputBuses.add (set (outputChannels));
    return layout;
}

inline bool allFinite (const juce::AudioBuffer<float>& buffer, int channels)
{
    for (int channel = 0; channel < channels; ++channel)
    {
        const auto* samples = buffer.getReadPointer (channel);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (samples[i]))
                return false;
    }
    return true;
}

inline juce::MemoryBlock saveState (juce::AudioProcessor& instance)
{
    juce::MemoryBlock state;
    instance.getStateInformation (state);
    return state;
}

inline void pumpMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}
} // namespace pondrel::hosting

namespace pondrel::hosting
{
// The plug-in's own XML inside the host's state block, for messages when two states differ.
inline juce::String describeState (const juce::MemoryBlock& hostState)
{
    auto outer = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    if (outer == nullptr)
        return "(not a host state)";

    juce::String text;
    for (auto* part : outer->getChildIterator())
    {
        juce::MemoryBlock component;
        component.fromBase64Encoding (part->getAllSubText());
        // JUCE's VST3 layer prefixes the processor's block with nothing; the XML begins after
        // the binary header that copyXmlToBinary writes.
        if (auto inner = juce::AudioProcessor::getXmlFromBinary (component.getData(), (int) component.getSize()))
            text << part->getTagName() << ": " << inner->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()) << "\n";
        else
            text << part->getTagName() << ": " << (int) component.getSize() << " bytes\n";
    }
    return text;
}
} // namespace pondrel::hosting

namespace pondrel::hosting
{
// Where two states part, with some context, for failure messages.
inline juce::String describeDifference (const juce::MemoryBlock& expected, const juce::MemoryBlock& actual)
{
    const auto a = describeState (expected), b = describeState (actual);
    int at = 0;
    while (at < a.length() && at < b.length() && a[at] == b[at])
        ++at;
    const auto from = juce::jmax (0, at - 160);
    const auto program = juce::StringArray::fromTokens (a.substring (0, at), "<", "").size();
    return "first difference in element " + juce::String (program) + ", " + a.fromFirstOccurrenceOf ("activePreset", false, false).substring (0, 6)
           + " / " + b.fromFirstOccurrenceOf ("activePreset", false, false).substring (0, 6)
           + "\nexpected ..." + a.substring (from, at + 80) + "\nactual   ..." + b.substring (from, at + 80);
}
} // namespace pondrel::hosting
