#pragma once

#include "engine/dsp/FxModuleBase.h"

#include <cstdint>

// Interface of an effect that works in place on float blocks and is driven through normalised
// parameters (0 to 1).
class FxBase : public FxModuleBase
{
public:
    FxBase() = default;

    virtual void processStereo (float* left, float* right, int numSamples) = 0;
    virtual void processMono (float* samples, int numSamples) = 0;
    virtual void setParameter (int index, float value) = 0;
    virtual void updateParameter (int index) = 0;
    virtual float getDefaultParameterValue (int index) = 0;
    virtual float getParameter (int index);
    virtual float* getParameterValues();
    virtual const char* getParameterName (int index) = 0;
    virtual int getNumParameters();
    virtual void setBlockSize (int numSamples, bool reallocate) = 0;
    virtual int getBlockSize();
    virtual void allocateBuffers (int numSamples, bool reallocate) = 0;
    virtual void setTempo (float newTempo);
    virtual float getTempo();
    virtual void updateAll() = 0;

protected:
    float* parameterValues = nullptr;
    int32_t numParameters = 0;
    // Block length that the dry-copy arrays were last sized or cleared for.
    int32_t blockSize = 0;
    float tempo = 120.0f;
};
