#include "editor/PondrelTX5148AudioProcessorEditor.h"
#include "engine/PondrelTX5148AudioProcessor.h"

PondrelTX5148AudioProcessorEditor::PondrelTX5148AudioProcessorEditor (PondrelTX5148AudioProcessor& p)
    : juce::AudioProcessorEditor (p)
{
    setSize (325, 454);
}

void PondrelTX5148AudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}
