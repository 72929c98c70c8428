#include "engine/Lv2StartingValues.h"

namespace Lv2StartingValues
{
void reportToHost (juce::AudioProcessor& processor, juce::AudioProcessorParameter::Listener& processorListener)
{
    if (processor.wrapperType != juce::AudioProcessor::wrapperType_LV2)
        return;

    // The client listens to the processor, not to the parameters, so the report reaches it
    // through the processor's listeners while the processor's own parameter listener is out of
    // the way for the moment.
    for (auto* parameter : processor.getParameters())
    {
        parameter->removeListener (&processorListener);
        parameter->sendValueChangedMessageToListeners (parameter->getValue());
        parameter->addListener (&processorListener);
    }
}
}
