#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// JUCE's LV2 client sends a parameter's value to the host only when the parameter reports a
// change, and a new instance reports none: hosts that ask for the values showed every one as
// 0. Reporting each value once, when the client prepares the instance, makes the client send
// all of them with the first block. A restored state needs nothing more: it applies its
// program, which reports every value (setCurrentProgram).
namespace Lv2StartingValues
{
// Only for the LV2 wrapper, and only while no block runs (the client prepares before any).
// The processor's own listener does not hear these reports: nothing changed for it.
void reportToHost (juce::AudioProcessor& processor, juce::AudioProcessorParameter::Listener& processorListener);
}
