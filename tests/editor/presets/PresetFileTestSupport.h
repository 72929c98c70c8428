#pragma once

// Preset files written straight from the processor, without the preset menu, for tests that
// need files on disk that the menu then has to find, read or leave alone.

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include "engine/PondrelTX5148AudioProcessor.h"

// The processor's state with band 1 at band1Value; the processor keeps its own band 1.
inline std::unique_ptr<juce::XmlElement> stateXmlWithBand1 (PondrelTX5148AudioProcessor& processor, float band1Value)
{
    auto* band1 = processor.freqLevel1Parameter;
    const auto before = static_cast<juce::AudioProcessorParameter*> (band1)->getValue();
    band1->setValueNotifyingHost (band1Value);
    auto xml = processor.createStateXml (true);
    band1->setValueNotifyingHost (before);
    return xml;
}

inline juce::File writePresetFile (const juce::XmlElement& xml, const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    EXPECT_TRUE (xml.writeTo (file));
    return file;
}
