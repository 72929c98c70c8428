#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class PondrelTX5148AudioProcessor;

class PondrelTX5148AudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit PondrelTX5148AudioProcessorEditor (PondrelTX5148AudioProcessor&);
    void paint (juce::Graphics&) override;
};
