/*
 * Default bodies of the DSP life cycle: most hooks do nothing, while flush and reset dispatch to
 * the virtual clearState and initialise.
 */
#include "engine/dsp/DspBase.h"

void DspBase::setSampleRate (float newSampleRate) { sampleRate = newSampleRate; }
float DspBase::getSampleRate() { return sampleRate; }
const char* DspBase::getName() { return name != nullptr ? name : ""; }

void DspBase::reset()
{
    clearState();
    initialise();
}

void DspBase::clearState() {}
void DspBase::flush() { clearState(); }
void DspBase::initialise() {}
void DspBase::update() {}
