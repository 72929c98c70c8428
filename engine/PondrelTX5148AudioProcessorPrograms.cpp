// The twelve programs: selecting one, their names, and the per-setting values and preset paths
// of the current program that the editor works with.
#include "engine/PondrelTX5148AudioProcessor.h"
#include "engine/ScopedBulkChange.h"
#include "engine/patch/PatchXmlProgramAccess.h"

#include <cmath>

using namespace ProgramAccess;

int PondrelTX5148AudioProcessor::getNumPrograms()
{
    return numPrograms;
}

int PondrelTX5148AudioProcessor::getCurrentProgram()
{
    return currentProgram.load();
}

// A host may change the program from its UI thread or, with an audio block, from the audio
// thread: everything here is fixed work on atomics and parameters without allocation, and the
// models are only touched behind suspendProcessing.
void PondrelTX5148AudioProcessor::setCurrentProgram (int index)
{
    if (! isProgram (index))
        return;

    // The current index is not skipped: selecting it again applies its stored values again.
    currentProgram = index;

    {
        const ScopedBulkChange bulkChange (*this);

        for (int i = 0; i < descriptors.size(); ++i)
            setParameterNotifyingHost (i, getStoredValue (i));
    }

    valuesChanged = true;
    channelChanged = true;
    presetChanged = true;
}

// Programs are named after the preset file of their active setting. The name is taken from the
// path alone, so a host listing the programs never waits for the disk: "/" and "\" both divide
// folders there, and every part is a name (a leading "~" included). The path is resolved against
// a detached copy of the preset root, which names the empty path after the root.
const juce::String PondrelTX5148AudioProcessor::getProgramName (int index)
{
    if (! isProgram (index))
        return {};

    const auto& slot = programs[index];
    return nameForPresetPath (slot.presetPath[activeSetting (slot)]);
}

void PondrelTX5148AudioProcessor::changeProgramName (int, const juce::String&)
{
}

void PondrelTX5148AudioProcessor::setCurrentPresetPath (const juce::String& path)
{
    auto& slot = programs[currentProgramIndex (*this)];
    slot.presetPath[activeSetting (slot)] = path;
}

juce::String PondrelTX5148AudioProcessor::getCurrentPresetPath() const
{
    const auto& slot = programs[currentProgramIndex (*this)];
    return slot.presetPath[activeSetting (slot)];
}

juce::String PondrelTX5148AudioProcessor::getPresetPath (int setting) const
{
    if (! isSetting (setting))
        return {};

    return programs[currentProgramIndex (*this)].presetPath[setting];
}

void PondrelTX5148AudioProcessor::copyChannelValues (int fromSetting, int toSetting)
{
    if (! isSetting (fromSetting) || ! isSetting (toSetting))
        return;

    auto& values = programs[currentProgramIndex (*this)].values;

    for (int i = 0; i < numStoredValues (*this); ++i)
        values[toSetting][i] = values[fromSetting][i].load();
}

float PondrelTX5148AudioProcessor::getStoredValue (int index) const
{
    if (index < 0 || index >= numStoredValues (*this))
        return 0.0f;

    const auto& slot = programs[currentProgramIndex (*this)];
    return slot.values[activeSetting (slot)][index].load();
}

void PondrelTX5148AudioProcessor::setParameterNotifyingHost (int index, float value)
{
    if (index < 0 || index >= descriptors.size() || ! std::isfinite (value))
        return;

    if (auto* parameter = getParameterAt (index))
    {
        // A normalised value outside 0..1 would reach the host as it stands.
        value = juce::jlimit (0.0f, 1.0f, value);
        parameter->setValue (value);
        parameter->sendValueChangedMessageToListeners (value);
    }
}
