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

    {
        // The current index is not skipped: selecting it again applies its stored values again.
        // They are applied when the last bulk change under way ends, which is this one unless
        // another thread's is still applying its own values.
        const ScopedBulkChange bulkChange (*this);
        selectProgram (index, -1);
    }

    valuesChanged = true;
    channelChanged = true;
    presetChanged = true;
}

void PondrelTX5148AudioProcessor::selectSetting (int setting)
{
    if (! isSetting (setting))
        return;

    const ScopedBulkChange bulkChange (*this);
    selectProgram (currentProgram.load(), setting);
}

namespace
{
// Whether a parameter holds a value: it may have rounded it to its step (0.00001) or its
// choices, and a switch may hold any value.
bool parameterHolds (juce::AudioProcessorParameter& parameter, float value)
{
    return std::abs (juce::jlimit (0.0f, 1.0f, parameter.getValue()) - value) < 0.75e-5f;
}
} // namespace

void PondrelTX5148AudioProcessor::storeParameterValue (int index, float value)
{
    // Values being applied from a program are that program's already, and the selection may
    // have moved on meanwhile: stored, they would land in another program.
    if (applyingThread.load() == juce::Thread::getCurrentThreadId())
        return;

    auto* parameter = getParameterAt (index);

    // A program's values applied since this value was set have overwritten it, as if it had
    // come before them.
    if (parameter == nullptr || ! parameterHolds (*parameter, value))
        return;

    int program, setting;
    for (;;)
    {
        const auto selection = selectionChanges.load();
        program = currentProgramIndex (*this);
        setting = activeSetting (programs[program]);
        if (selection == selectionChanges.load())
            break;
    }

    auto& stored = programs[program].values[setting][index];
    const auto previous = stored.exchange (value);

    // Overwritten by a program's value between the check and the store: that value was read
    // from the program before this store, so the program takes it back and both agree.
    if (! parameterHolds (*parameter, value))
    {
        auto expected = value;
        stored.compare_exchange_strong (expected, previous);
    }
}

void PondrelTX5148AudioProcessor::applySelection()
{
    // One thread at a time applies: the one bringing the models in line, or a block.
    applyingThread = juce::Thread::getCurrentThreadId();

    // Taken once: a selection made meanwhile is applied after this by whoever ends last.
    const auto program = currentProgramIndex (*this);
    auto& values = programs[program].values[activeSetting (programs[program])];

    for (int i = 0; i < numStoredValues (*this); ++i)
    {
        // Automation on another thread may store a value between the load and the parameter
        // taking it: then the parameter takes that value too, so that both agree. A few
        // rounds at most; automation that keeps landing in between is stored and applied by
        // its own listener call.
        for (int round = 0; round < 4; ++round)
        {
            const auto value = values[i].load();

            if (pauseBeforeApplying != nullptr)
                pauseBeforeApplying (pauseBeforeApplyingContext, i);

            setParameterNotifyingHost (i, value);

            if (values[i].load() == value)
                break;
        }
    }

    applyingThread = nullptr;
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
