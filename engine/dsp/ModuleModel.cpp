/*
 * Holds a model's channel counts and a few plain values, and routes a block by input channel
 * count. Mono input is processed in the left buffer and then copied to the right. Stereo input is
 * processed in place. Any other count leaves both buffers untouched. The processing bodies defined
 * here leave samples unchanged.
 */
#include "engine/dsp/ModuleModel.h"

#include <algorithm>

ModuleModel::ModuleModel() { name = "ModuleModel"; }

void ModuleModel::processStereo (float*, float*, int) {}
void ModuleModel::processMono (float*, int) {}

void ModuleModel::setNumInputChannels (int numChannels) { numInputChannels = numChannels; }
int ModuleModel::getNumInputChannels() { return numInputChannels; }
void ModuleModel::setNumOutputChannels (int numChannels) { numOutputChannels = numChannels; }
int ModuleModel::getNumOutputChannels() { return numOutputChannels; }
bool ModuleModel::getOption() { return false; }
void ModuleModel::setValueA (int value) { valueA = value; }
int ModuleModel::getValueA() { return valueA; }
void ModuleModel::setValueB (int value) { valueB = value; }
int ModuleModel::getValueB() { return valueB; }
bool ModuleModel::getFlag() { return flag; }
void ModuleModel::setFlag() { flag = true; }
void ModuleModel::clearFlag() { flag = false; }

void ModuleModel::process (float* left, float* right, int numSamples)
{
    if (numInputChannels == 1)
    {
        processMono (left, numSamples);

        // right must hold numSamples floats; both channels leave with the same mono result.
        if (numSamples > 0)
            std::copy (left, left + numSamples, right);
    }
    else if (numInputChannels == 2)
    {
        processStereo (left, right, numSamples);
    }
}
