// The processor itself: its identity, the parameters and their listener, the type timer and the
// editor. The audio path, the programs and the saved state live in files of their own beside it.
#include "engine/PondrelTX5148AudioProcessor.h"
#include "editor/PondrelTX5148AudioProcessorEditor.h"
#include "engine/RealtimeTimerStart.h"

#include <cmath>

namespace
{
std::unique_ptr<ParameterDescriptor> makeDescriptor (juce::AudioProcessorParameter& parameter)
{
    auto descriptor = std::make_unique<ParameterDescriptor>();
    descriptor->parameterIndex = parameter.getParameterIndex();
    descriptor->name = parameter.getName (1024);

    if (dynamic_cast<juce::AudioParameterBool*> (&parameter) != nullptr)
    {
        descriptor->maxValue = 0;
        descriptor->defaultValue = parameter.getValue() >= 0.5f ? 1.0f : 0.0f;
    }
    else if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&parameter))
    {
        descriptor->maxValue = choice->choices.size() - 1;
        descriptor->isChoice = true;
        descriptor->defaultValue = (float) choice->getIndex();
    }
    else if (auto* number = dynamic_cast<juce::AudioParameterFloat*> (&parameter))
    {
        descriptor->maxValue = (int32_t) juce::jmax (number->range.end, number->range.start);
        descriptor->defaultValue = number->get();
    }

    return descriptor;
}
} // namespace

//==============================================================================
PondrelTX5148AudioProcessor::PondrelTX5148AudioProcessor()
    : juce::AudioProcessor (BusesProperties().withInput ("Input", juce::AudioChannelSet::stereo(), true).withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    const auto addWithDescriptor = [this] (auto* parameter, auto*& member) {
        member = parameter;
        addParameter (parameter);
        descriptors.add (makeDescriptor (*parameter).release());
        parameter->addListener (this);
    };

    const juce::NormalisableRange<float> bandRange (0.0f, 1.0f, 0.00001f, 1.0f, false);
    const auto addBand = [&] (const char* id, const char* name, juce::AudioParameterFloat*& member) {
        addWithDescriptor (new juce::AudioParameterFloat (juce::ParameterID { id, 1 }, name, bandRange, 0.5f), member);
    };

    addWithDescriptor (new juce::AudioParameterBool (juce::ParameterID { "Ptx8_000000", 1 }, "onBypass", true),
                       onBypassParameter);
    addWithDescriptor (new juce::AudioParameterChoice (juce::ParameterID { "Ptx8_000010", 1 }, "equalizerType",
                                                       juce::StringArray { "Guitar", "Bass", "Wide" }, 0),
                       equalizerTypeParameter);
    addBand ("Ptx8_000100", "freqLevel1", freqLevel1Parameter);
    addBand ("Ptx8_000200", "freqLevel2", freqLevel2Parameter);
    addBand ("Ptx8_000300", "freqLevel3", freqLevel3Parameter);
    addBand ("Ptx8_000400", "freqLevel4", freqLevel4Parameter);
    addBand ("Ptx8_000500", "freqLevel5", freqLevel5Parameter);
    addBand ("Ptx8_000600", "freqLevel6", freqLevel6Parameter);
    addBand ("Ptx8_000700", "freqLevel7", freqLevel7Parameter);
    addBand ("Ptx8_001000", "level", levelParameter);

    initialisePrograms();

    // On whichever thread the host builds the instance; preparation does it again, in case
    // JUCE's message manager came only after this.
    RealtimeTimerStart::prepare();
}

PondrelTX5148AudioProcessor::~PondrelTX5148AudioProcessor()
{
    // Before anything goes, so that no type-switch callback can meet a half-destroyed processor.
    stopTimer();
    dryLeft.reset();
    dryRight.reset();
    switchLeft.reset();
    switchRight.reset();
    lastLoadedState.reset();
}

//==============================================================================
const juce::String PondrelTX5148AudioProcessor::getName() const { return "Pondrel TX5148"; }
double PondrelTX5148AudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool PondrelTX5148AudioProcessor::acceptsMidi() const { return false; }
bool PondrelTX5148AudioProcessor::producesMidi() const { return false; }
bool PondrelTX5148AudioProcessor::isMidiEffect() const { return false; }
bool PondrelTX5148AudioProcessor::hasEditor() const { return true; }

juce::AudioProcessorEditor* PondrelTX5148AudioProcessor::createEditor()
{
    return new PondrelTX5148AudioProcessorEditor (*this);
}

juce::int32 PondrelTX5148AudioProcessor::getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& mainInputLayout,
                                                                         const juce::AudioChannelSet& mainOutputLayout,
                                                                         bool idForAudioSuite) const
{
    const juce::int32 base = idForAudioSuite ? 0x6A796161 : 0x6A636161; // 'jyaa' : 'jcaa'
    const auto mono = juce::AudioChannelSet::mono();
    return base + ((mainInputLayout == mono && mainOutputLayout == mono) ? 1 : 0);
}

//==============================================================================
void PondrelTX5148AudioProcessor::initialisePrograms()
{
    currentProgram = 0;
    const auto& parameters = getParameters();

    for (auto& program : programs)
    {
        program.activeChannel = 0;

        for (int setting = 0; setting < ProgramSlot::numSettings; ++setting)
        {
            program.presetPath[setting] = "Init.mtxp";

            for (int i = 0; i < descriptors.size() && i < ProgramSlot::numValues; ++i)
            {
                const auto value = getDefaultNormalisedValue (i);
                program.values[setting][i] = value;
                parameters[i]->setValue (value);
            }
        }
    }
}

float PondrelTX5148AudioProcessor::getDefaultNormalisedValue (int index) const
{
    if (! juce::isPositiveAndBelow (index, descriptors.size()))
        return 0.0f;

    const auto& descriptor = *descriptors.getUnchecked (index);

    if (descriptor.maxValue == 0)
        return descriptor.defaultValue;

    if (descriptor.maxValue < 0)
        return 0.0f;

    if (descriptor.isChoice)
        return descriptor.defaultValue / ((float) descriptor.maxValue + 0.000001f);

    return descriptor.defaultValue / (float) descriptor.maxValue;
}

const juce::String PondrelTX5148AudioProcessor::getParameterName (int index)
{
    if (! juce::isPositiveAndBelow (index, descriptors.size()))
        return {};

    return descriptors.getUnchecked (index)->name;
}

juce::AudioProcessorParameter* PondrelTX5148AudioProcessor::getParameterAt (int index) const
{
    const auto& parameters = getParameters();
    return juce::isPositiveAndBelow (index, parameters.size()) ? parameters.getUnchecked (index) : nullptr;
}

FxBase* PondrelTX5148AudioProcessor::getModel (int index)
{
    switch (index)
    {
        case 0:
            return &guitarModel;
        case 1:
            return &bassModel;
        case 2:
            return &wideModel;
        default:
            return nullptr;
    }
}

//==============================================================================
void PondrelTX5148AudioProcessor::parameterValueChanged (int parameterIndex, float newValue)
{
    if (! juce::isPositiveAndBelow (parameterIndex, descriptors.size()))
        return;

    handleParameterChange (parameterIndex, newValue);
}

void PondrelTX5148AudioProcessor::parameterGestureChanged (int, bool) {}

void PondrelTX5148AudioProcessor::handleParameterChange (int index, float value)
{
    if (! juce::isPositiveAndBelow (index, descriptors.size()) || index >= ProgramSlot::numValues)
        return;

    // A host may hand over values outside 0..1 (or worse), which the parameter itself
    // clamps; the program keeps what the parameter holds, so a saved state restores it.
    storeParameterValue (index, std::isfinite (value) ? juce::jlimit (0.0f, 1.0f, value) : getParameterAt (index)->getValue());

    valuesChanged = true;

    if (ParameterIndex::isBandOrLevel (index))
    {
        // Every band and level change travels to the thread that owns the models: the audio
        // thread hands the value to them and recalculates it in the target model at its next
        // block. Noted after the value is stored, so that whichever comes later, a syncDsp
        // reading the parameters or this note, brings the models to the value.
        modelChanges.addChanges (ModelChangeHandOver::valueBit (index));

        // Before the first preparation nothing processes the models: the value goes straight to
        // them, and the preparation recalculates everything. While the preparation has the
        // models, it gives them every value itself.
        if (! prepared && ! modelsBeingPrepared.exchange (true))
        {
            if (! prepared)
                for (int model = 0; model < numModels; ++model)
                    getModel (model)->setParameter (toModelParameterIndex (index), getParameterAt (index)->getValue());
            modelsBeingPrepared = false;
        }
    }

    applyLiveParameterChange (index);
}

void PondrelTX5148AudioProcessor::applyLiveParameterChange (int index)
{
    if (index != ParameterIndex::equalizerType || ! liveUpdates)
        return;

    // A burst of type changes ends in one switch, typeSwitchDelayMs after the last of them. From
    // the audio thread this takes JUCE's timer lock, briefly; the timer's thread and list were
    // made ready when the processor was built and prepared (RealtimeTimerStart), so nothing is
    // allocated here.
    startTypeTimer();
}

void PondrelTX5148AudioProcessor::startTypeTimer()
{
    lastTypeChangeMs = juce::Time::getMillisecondCounter();
    startTimer (typeSwitchDelayMs);
}

//==============================================================================
void PondrelTX5148AudioProcessor::timerCallback()
{
    // JUCE neither restarts the countdown of a running timer reliably nor keeps it from firing a
    // little early, so the delay since the last change is measured here.
    const auto sinceLastChange = juce::Time::getMillisecondCounter() - lastTypeChangeMs.load();
    if (sinceLastChange < (uint32_t) typeSwitchDelayMs)
    {
        startTimer (typeSwitchDelayMs - (int) sinceLastChange);
        return;
    }

    if (prepared)
    {
        // The models belong to the audio thread, which makes the switch at its next block, after
        // the changes made until now and before those made from now on.
        const auto requested = modelChanges.requestSwitch ([this] { return equalizerTypeParameter->getIndex(); },
                                                           [this] (int index) { return getParameterAt (index)->getValue(); });
        if (! requested)
        {
            // The audio thread is taking the previous switch this very moment, or a bulk change
            // overtook this request: ask again with the values as they are then.
            startTimer (1);
            return;
        }
    }

    stopTimer();
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new PondrelTX5148AudioProcessor();
}
