#pragma once

#include "engine/dsp/FxBase.h"

#include <juce_events/juce_events.h>

#include <cstdint>

// A modelled unit: adds channel counts, a few general-purpose values and a dispatcher that
// runs the mono or the stereo path according to the input channel count.
class ModuleModel : public FxBase,
                    public juce::ActionBroadcaster
{
public:
    ModuleModel();

    void processStereo (float* left, float* right, int numSamples) override;
    void processMono (float* samples, int numSamples) override;

    virtual void setNumInputChannels (int numChannels);
    virtual int getNumInputChannels();
    virtual void setNumOutputChannels (int numChannels);
    virtual int getNumOutputChannels();
    virtual bool getOption();
    virtual void setValueA (int value);
    virtual int getValueA();
    virtual void setValueB (int value);
    virtual int getValueB();
    virtual bool getFlag();
    virtual void setFlag();
    virtual void clearFlag();
    virtual void process (float* left, float* right, int numSamples);

protected:
    bool flag = false;
    int32_t valueA = 0;
    int32_t valueB = 0;
    int32_t numInputChannels = 1;
    int32_t numOutputChannels = 1;
};
