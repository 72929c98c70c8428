#include "engine/PondrelTX5148AudioProcessor.h"
#include "editor/PondrelTX5148AudioProcessorEditor.h"

PondrelTX5148AudioProcessor::PondrelTX5148AudioProcessor()
    : juce::AudioProcessor (BusesProperties().withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                             .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

juce::AudioProcessorEditor* PondrelTX5148AudioProcessor::createEditor()
{
    return new PondrelTX5148AudioProcessorEditor (*this);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new PondrelTX5148AudioProcessor();
}
