#include "engine/PondrelTX5148AudioProcessor.h"
#include "editor/PondrelTX5148AudioProcessorEditor.h"
#include "engine/dsp/FiniteSamples.h"

#include <cmath>

namespace
{
// Below this a gain or crossfade weight counts as zero, so ramps end exactly on 0.
constexpr float silenceThreshold = 1e-15f;

// On/off ramp and model crossfade length: about 45 ms at the common rates. The rate is compared
// in double precision here; the models keep their own single-precision table.
int32_t processorRampLength (double sampleRateHz)
{
    if (sampleRateHz < 34050.0)  return 1024;
    if (sampleRateHz < 68000.0)  return 2048;
    if (sampleRateHz < 136000.0) return 4096;
    return 8192;
}

bool isBandOrLevel (int index) { return index >= 2 && index <= 9; }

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
    : juce::AudioProcessor (BusesProperties().withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                             .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    const auto addWithDescriptor = [this] (auto* parameter, auto*& member)
    {
        member = parameter;
        addParameter (parameter);
        descriptors.add (makeDescriptor (*parameter).release());
        parameter->addListener (this);
    };

    const juce::NormalisableRange<float> bandRange (0.0f, 1.0f, 0.00001f, 1.0f, false);
    const auto addBand = [&] (const char* id, const char* name, juce::AudioParameterFloat*& member)
    {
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
void PondrelTX5148AudioProcessor::releaseResources() {}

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
        case 0:  return &guitarModel;
        case 1:  return &bassModel;
        case 2:  return &wideModel;
        default: return nullptr;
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

    const auto programIndex = currentProgram.load();
    if (juce::isPositiveAndBelow (programIndex, numPrograms))
    {
        auto& program = programs[programIndex];
        const auto setting = program.activeChannel.load();
        // A host may hand over values outside 0..1 (or worse), which the parameter itself
        // clamps; the program keeps what the parameter holds, so a saved state restores it.
        const auto stored = std::isfinite (value) ? juce::jlimit (0.0f, 1.0f, value)
                                                  : getParameterAt (index)->getValue();
        if (juce::isPositiveAndBelow (setting, ProgramSlot::numSettings))
            program.values[setting][index] = stored;
    }

    valuesChanged = true;

    if (isBandOrLevel (index))
    {
        if (prepared)
        {
            // The audio thread owns the models now: it hands the value on at its next block,
            // and recalculates it in the target model when live. Both in one step, so that the
            // change falls wholly before or wholly after a type switch requested meanwhile.
            const auto recalculate = liveUpdates ? ModelChangeHandOver::recalculateBit (index) : 0u;
            modelChanges.addChanges (ModelChangeHandOver::valueBit (index) | recalculate);
        }
        else
        {
            for (int model = 0; model < 3; ++model)
                getModel (model)->setParameter (index - 1, getParameterAt (index)->getValue());
        }
    }

    applyLiveParameterChange (index);
}

void PondrelTX5148AudioProcessor::applyLiveParameterChange (int index)
{
    if (! liveUpdates)
        return;

    if (index == 1)
    {
        // A burst of type changes ends in one switch, typeSwitchDelayMs after the last of them.
        lastTypeChangeMs = juce::Time::getMillisecondCounter();
        startTimer (typeSwitchDelayMs);
    }
    else if (isBandOrLevel (index) && ! prepared)
    {
        // Once prepared, the recalculation travels with the value (handleParameterChange).
        if (auto* model = getModel (targetModel))
            model->updateParameter (index - 1);
    }
}

//==============================================================================
void PondrelTX5148AudioProcessor::prepareToPlay (double sampleRateHz, int samplesPerBlock)
{
    // A host that announces no block size still gets working buffers; longer blocks are
    // processed in sections of this length.
    const int32_t size = samplesPerBlock > 0 ? samplesPerBlock : 512;

    blockSize = size;
    const bool grew = allocatedBlockSize < size;

    if (grew)
    {
        switchLeft.reset (new float[(size_t) size]);
        switchRight.reset (new float[(size_t) size]);
        dryLeft.reset (new float[(size_t) size]);
        dryRight.reset (new float[(size_t) size]);
        allocatedBlockSize = size;
    }

    for (auto* buffer : { switchLeft.get(), switchRight.get(), dryLeft.get(), dryRight.get() })
        juce::FloatVectorOperations::clear (buffer, blockSize);

    rampLength = processorRampLength (sampleRateHz);
    rampCounter = rampLength;
    invRampLength = 1.0f / (float) rampLength;

    for (int model = 0; model < 3; ++model)
        getModel (model)->setSampleRate ((float) sampleRateHz);

    for (int model = 0; model < 3; ++model)
        getModel (model)->setBlockSize (blockSize, grew);

    syncDsp();
    prepared = true;
}

void PondrelTX5148AudioProcessor::syncDspIfPrepared()
{
    if (prepared)
        syncDsp();
}

void PondrelTX5148AudioProcessor::syncDsp()
{
    // Everything waiting is covered below, since the models are given every value afresh.
    modelChanges.clear();

    effectOn = onBypassParameter->get();
    rampCounter = rampLength;
    rampStep = 0.0f;
    wetGain = wetTarget = effectOn ? 1.0f : 0.0f;

    crossfadeActive = false;
    crossfade = 1.0f;
    crossfadeStep = 0.0f;

    currentModel = targetModel = equalizerTypeParameter->getIndex();

    for (int model = 0; model < 3; ++model)
        getModel (model)->reset();

    for (int model = 0; model < 3; ++model)
        getModel (model)->setParameter (0, 1.0f);

    for (int k = 1; k <= 8; ++k)
        for (int model = 0; model < 3; ++model)
            getModel (model)->setParameter (k, getParameterAt (k + 1)->getValue());

    for (int model = 0; model < 3; ++model)
        getModel (model)->updateAll();

    liveUpdates = true;
}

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
        const auto requested = modelChanges.requestSwitch (equalizerTypeParameter->getIndex(),
                                                           [this] (int index) { return getParameterAt (index)->getValue(); });
        if (! requested)
        {
            // The audio thread is taking the previous switch this very moment.
            startTimer (1);
            return;
        }
    }

    stopTimer();
}

//==============================================================================
void PondrelTX5148AudioProcessor::applyModelChanges()
{
    ModelChangeHandOver::Switch request;
    uint32_t changesAfter = 0;

    if (modelChanges.take (request, changesAfter))
    {
        applyChanges (request.changesBefore, request.valuesBefore);
        applyChanges (request.valuesBetween, request.valuesAtSwitch);
        makeSwitch (request.model);
    }

    applyChanges (changesAfter, nullptr);
}

void PondrelTX5148AudioProcessor::applyChanges (uint32_t changes, const float* valuesOrNull)
{
    if (changes == 0)
        return;

    for (int index = 2; index < numParameters; ++index)
    {
        if ((changes & ModelChangeHandOver::valueBit (index)) != 0)
        {
            const auto value = valuesOrNull != nullptr ? valuesOrNull[index] : getParameterAt (index)->getValue();
            for (int model = 0; model < 3; ++model)
                getModel (model)->setParameter (index - 1, value);
        }

        if ((changes & ModelChangeHandOver::recalculateBit (index)) != 0)
            if (auto* model = getModel (targetModel))
                model->updateParameter (index - 1);
    }
}

void PondrelTX5148AudioProcessor::makeSwitch (int32_t requested)
{
    auto* incoming = getModel (requested);

    if (incoming == nullptr || requested == targetModel)
        return;

    if (crossfadeActive && requested == currentModel)
    {
        // Back to the model that is fading out: it still runs with intact state, so the running
        // fade is turned round from the mix it has reached instead of resetting a model that is
        // being heard and running it twice per block. Swapping the roles with the weight
        // mirrored keeps the mix where it stands.
        currentModel = targetModel.load();
        targetModel = requested;
        crossfade = 1.0f - crossfade;
        return;
    }

    targetModel = requested;
    crossfade = 1.0f;
    crossfadeStep = -invRampLength;
    incoming->reset();
    incoming->updateAll();
    crossfadeActive = true;
}

void PondrelTX5148AudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();
    const int channels = buffer.getNumChannels();
    const int ins = getTotalNumInputChannels();
    const int outs = juce::jmin (getTotalNumOutputChannels(), channels);

    for (int channel = ins; channel < outs; ++channel)
        buffer.clear (channel, 0, numSamples);

    // A non-finite sample from the host would pass the dry path as it is and poison every mix
    // it enters: it becomes silence before anything reads it.
    const int inputChannels = juce::jmin (ins, channels);
    for (int channel = 0; channel < inputChannels; channel += 2)
    {
        auto* second = channel + 1 < inputChannels ? buffer.getWritePointer (channel + 1) : nullptr;
        FiniteSamples::silenceNonFinite (buffer.getWritePointer (channel), second, numSamples);
    }

    if (! prepared)
        return;

    if (isSuspended())
    {
        for (int channel = 0; channel < outs; ++channel)
            buffer.clear (channel, 0, numSamples);
        return;
    }

    applyModelChanges();

    if (numSamples <= 0 || channels <= 0)
        return;

    auto* left = buffer.getWritePointer (0);
    auto* right = channels >= 2 ? buffer.getWritePointer (1) : nullptr;
    const bool stereoIn = ins >= 2 && right != nullptr;
    const bool monoToStereo = ! stereoIn && outs >= 2;

    if (monoToStereo)
        juce::FloatVectorOperations::copy (right, left, numSamples);

    effectOn = onBypassParameter->get();

    if (! effectOn && wetGain < silenceThreshold)
    {
        if (ins == 1)
            for (int channel = 1; channel < outs; ++channel)
                buffer.copyFrom (channel, 0, buffer, 0, 0, numSamples);

        if (crossfadeActive)
        {
            crossfade = 0.0f;
            crossfadeActive = false;
            currentModel = targetModel.load();
        }

        return;
    }

    // A block longer than the scratch buffers is processed in sections, so that nothing is
    // allocated here. Every ramp and crossfade lives in members, and which models run is settled
    // once for the whole block, so the sections add up to exactly one pass over the block.
    const BlockModels models { currentModel.load(), targetModel.load(), crossfadeActive.load() };

    for (int start = 0; start < numSamples; start += blockSize)
    {
        const int length = juce::jmin (blockSize, numSamples - start);
        processSection (left + start, right != nullptr ? right + start : nullptr, stereoIn, monoToStereo, length, models);
    }

    // The models keep their output finite; this catches what their mix with the dry signal
    // could still make of extreme input. Finite samples stay exactly as they are.
    FiniteSamples::silenceNonFinite (left, stereoIn || monoToStereo ? right : nullptr, numSamples);

    // The ramp down ended in this block: the model starts from silence when switched on again.
    if (! effectOn && wetGain < silenceThreshold)
        if (auto* model = getModel (currentModel))
            model->flush();
}

void PondrelTX5148AudioProcessor::processSection (float* left, float* right, bool stereoIn, bool monoToStereo,
                                                  int numSamples, const BlockModels& models)
{
    juce::FloatVectorOperations::copy (dryLeft.get(), left, numSamples);
    if (stereoIn)
        juce::FloatVectorOperations::copy (dryRight.get(), right, numSamples);

    if (models.fading)
    {
        juce::FloatVectorOperations::copy (switchLeft.get(), left, numSamples);
        if (stereoIn)
            juce::FloatVectorOperations::copy (switchRight.get(), right, numSamples);
    }

    if (auto* model = getModel (models.current))
    {
        if (stereoIn)
            model->processStereo (left, right, numSamples);
        else
            model->processMono (left, numSamples);
    }

    if (models.fading)
        runCrossfade (left, right, stereoIn, numSamples, models.target);

    runOnOffRamp (left, right, stereoIn, numSamples);

    if (monoToStereo)
        juce::FloatVectorOperations::copy (right, left, numSamples);
}

void PondrelTX5148AudioProcessor::runCrossfade (float* left, float* right, bool stereoIn, int numSamples, int32_t target)
{
    if (auto* incoming = getModel (target))
    {
        if (stereoIn)
            incoming->processStereo (switchLeft.get(), switchRight.get(), numSamples);
        else
            incoming->processMono (switchLeft.get(), numSamples);
    }

    const float* incomingLeft = switchLeft.get();
    const float* incomingRight = switchRight.get();
    auto weight = crossfade;
    bool running = crossfadeActive;

    for (int i = 0; i < numSamples; ++i)
    {
        if (weight > silenceThreshold)
            weight += crossfadeStep;

        if (weight <= silenceThreshold)
        {
            weight = 0.0f;
            if (running)
            {
                running = false;
                crossfadeActive = false;
                currentModel = target;
            }
        }

        left[i] = (1.0f - weight) * incomingLeft[i] + weight * left[i];
        if (stereoIn)
            right[i] = (1.0f - weight) * incomingRight[i] + weight * right[i];
    }

    crossfade = weight;
}

void PondrelTX5148AudioProcessor::runOnOffRamp (float* left, float* right, bool stereoIn, int numSamples)
{
    const float target = effectOn ? 1.0f : 0.0f;
    if (target != wetTarget)
    {
        // A reversal mid-ramp starts a new full-length ramp from the gain reached.
        rampStep = (target - wetGain) * invRampLength;
        rampCounter = 0;
        wetTarget = target;
    }

    const float* dryL = dryLeft.get();
    const float* dryR = dryRight.get();
    auto gain = wetGain;
    auto counter = rampCounter;

    for (int i = 0; i < numSamples; ++i)
    {
        if (counter < rampLength)
        {
            ++counter;
            gain += rampStep;
            if (gain > 1.0f)
                gain = 1.0f;
            else if (gain < silenceThreshold)
                gain = 0.0f;
        }

        left[i] = (1.0f - gain) * dryL[i] + gain * left[i];
        if (stereoIn)
            right[i] = (1.0f - gain) * dryR[i] + gain * right[i];
    }

    wetGain = gain;
    rampCounter = counter;
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new PondrelTX5148AudioProcessor();
}
