/*
 * Plain accessors for an effect's parameters, block size and tempo.
 */
#include "engine/dsp/FxBase.h"

float FxBase::getParameter (int index)
{
    // With no parameter array, or an index outside 0 to numParameters - 1, the read returns 0.
    if (parameterValues == nullptr || index < 0 || index >= numParameters)
        return 0.0f;

    return parameterValues[index];
}

float* FxBase::getParameterValues() { return parameterValues; }
int FxBase::getNumParameters() { return numParameters; }
int FxBase::getBlockSize() { return blockSize; }
void FxBase::setTempo (float newTempo) { tempo = newTempo; }
float FxBase::getTempo() { return tempo; }
