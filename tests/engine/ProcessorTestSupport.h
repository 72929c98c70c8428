#pragma once

#include "engine/PondrelTX5148AudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

// Helpers for driving the processor as a host would: blocks are processed under the callback
// lock, and expected signals come from separately built models.
namespace ProcessorTestSupport
{
constexpr double testSampleRate = 48000.0;
constexpr int testBlockSize = 512;
constexpr int numModels = PondrelTX5148AudioProcessor::numModels;

inline void processUnderLock (PondrelTX5148AudioProcessor& processor, juce::AudioBuffer<float>& buffer)
{
    juce::MidiBuffer midi;
    const juce::ScopedLock lock (processor.getCallbackLock());
    processor.processBlock (buffer, midi);
}

// Reproducible noise, different per channel.
inline std::vector<float> noise (int numSamples, int seed)
{
    juce::Random random (seed);
    std::vector<float> samples ((size_t) numSamples);
    for (auto& s : samples)
        s = random.nextFloat() - 0.5f;
    return samples;
}

inline void setValue (PondrelTX5148AudioProcessor& processor, int index, float value)
{
    processor.getParameters()[index]->setValueNotifyingHost (value);
}

// Values that make every model audibly different from a straight wire.
inline void setAudibleValues (PondrelTX5148AudioProcessor& processor)
{
    setValue (processor, ParameterIndex::freqLevel2, 0.9f);
    setValue (processor, ParameterIndex::freqLevel4, 0.2f);
    setValue (processor, ParameterIndex::freqLevel7, 0.8f);
    setValue (processor, ParameterIndex::level, 0.6f);
}

// A model brought in line with the processor's parameters the way a freshly switched-to model
// is: cleared state, coefficients at target.
template <typename Model>
std::unique_ptr<Model> makeReferenceModel (PondrelTX5148AudioProcessor& processor,
                                           double sampleRateHz = testSampleRate,
                                           int blockSize = testBlockSize)
{
    auto model = std::make_unique<Model>();
    model->setSampleRate ((float) sampleRateHz);
    model->setBlockSize (blockSize, true);
    model->reset();
    model->setParameter (ModelParameterIndex::onBypass, 1.0f);
    for (int index = ParameterIndex::freqLevel1; index <= ParameterIndex::level; ++index)
        model->setParameter (toModelParameterIndex (index), processor.getParameters()[index]->getValue());
    model->updateAll();
    return model;
}

// Runs a mono or stereo signal through a model in blocks of blockSize, in place.
template <typename Model>
void runModel (Model& model, std::vector<float>& left, std::vector<float>* right, int blockSize = testBlockSize)
{
    const int total = (int) left.size();
    for (int start = 0; start < total; start += blockSize)
    {
        const int length = juce::jmin (blockSize, total - start);
        if (right != nullptr)
            model.processStereo (left.data() + start, right->data() + start, length);
        else
            model.processMono (left.data() + start, length);
    }
}

// Feeds the given channels through the processor in blocks; returns the processed channels.
inline std::vector<std::vector<float>> runProcessor (PondrelTX5148AudioProcessor& processor,
                                                     const std::vector<std::vector<float>>& input,
                                                     int blockSize = testBlockSize)
{
    auto output = input;
    const int numChannels = (int) input.size();
    const int total = (int) input[0].size();
    juce::AudioBuffer<float> buffer (numChannels, blockSize);

    for (int start = 0; start < total; start += blockSize)
    {
        const int length = juce::jmin (blockSize, total - start);
        buffer.setSize (numChannels, length, false, false, true);
        for (int ch = 0; ch < numChannels; ++ch)
            buffer.copyFrom (ch, 0, input[(size_t) ch].data() + start, length);

        processUnderLock (processor, buffer);

        for (int ch = 0; ch < numChannels; ++ch)
            std::copy (buffer.getReadPointer (ch), buffer.getReadPointer (ch) + length,
                       output[(size_t) ch].begin() + start);
    }

    return output;
}

// Lets the type timer fire; returns true once it has requested its switch (which may replace
// one that no block has carried out yet).
inline bool waitForSwitchRequest (PondrelTX5148AudioProcessor& processor, int timeoutMs = 2000)
{
    const auto requested = [&] { return ! processor.isTimerRunning() && processor.modelChanges.hasWaitingSwitch(); };
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! requested() && juce::Time::getMillisecondCounter() < deadline)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    return requested();
}
} // namespace ProcessorTestSupport
