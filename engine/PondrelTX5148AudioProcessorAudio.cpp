// The audio path: preparation and scratch buffers, bringing the models in line (syncDsp), the
// band, level and type changes handed over to the audio thread, and processBlock with its
// sections, the model crossfade and the on/off ramp.
#include "engine/Lv2StartingValues.h"
#include "engine/PondrelTX5148AudioProcessor.h"
#include "engine/RealtimeTimerStart.h"
#include "engine/ScopedBulkChange.h"
#include "engine/dsp/FiniteSamples.h"

#include <thread>

namespace
{
// Below this a gain or crossfade weight counts as zero, so ramps end exactly on 0.
constexpr float silenceThreshold = 1e-15f;

// On/off ramp and model crossfade length: about 45 ms at the common rates. The rate is compared
// in double precision here; the models keep their own single-precision table.
int32_t processorRampLength (double sampleRateHz)
{
    if (sampleRateHz < 34050.0)
        return 1024;
    if (sampleRateHz < 68000.0)
        return 2048;
    if (sampleRateHz < 136000.0)
        return 4096;
    return 8192;
}
} // namespace

//==============================================================================
// Nothing to release: the buffers are kept for the next preparation, and the models are not
// touched, so this needs no part in the bulk-change bookkeeping.
void PondrelTX5148AudioProcessor::releaseResources() {}

void PondrelTX5148AudioProcessor::prepareToPlay (double sampleRateHz, int samplesPerBlock)
{
    {
        // A host may prepare on one thread while a program change or state load ends on
        // another: preparing is a bulk change, so no block runs, live updates stay off until
        // the last bulk change ends, and that one brings the models in line.
        const ScopedBulkChange bulkChange (*this);
        waitForModels();

        // A listener handing a value to the models before the first preparation does so in a
        // moment; once prepared is set, none does.
        while (modelsBeingPrepared.exchange (true))
            std::this_thread::yield();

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

        for (int model = 0; model < numModels; ++model)
            getModel (model)->setSampleRate ((float) sampleRateHz);

        for (int model = 0; model < numModels; ++model)
            getModel (model)->setBlockSize (blockSize, grew);

        RealtimeTimerStart::prepare();

        prepared = true;
        modelsBeingPrepared = false;
    }

    Lv2StartingValues::reportToHost (*this, *this);
}

void PondrelTX5148AudioProcessor::syncDspIfPrepared()
{
    if (prepared)
        syncDsp();
}

void PondrelTX5148AudioProcessor::syncDsp()
{
    // Everything waiting is covered below, since the models are given every value afresh, and
    // so is a sync handed on to the next block.
    modelChanges.clear();
    syncAtNextBlock = false;

    effectOn = onBypassParameter->get();
    rampCounter = rampLength;
    rampStep = 0.0f;
    wetGain = wetTarget = effectOn ? 1.0f : 0.0f;

    crossfadeActive = false;
    crossfade = 1.0f;
    crossfadeStep = 0.0f;

    const auto type = equalizerTypeParameter->getIndex();
    currentModel = targetModel = type;

    for (int model = 0; model < numModels; ++model)
        getModel (model)->reset();

    for (auto& values : unrecalculatedValues)
        values = 0;

    for (int model = 0; model < numModels; ++model)
        getModel (model)->setParameter (ModelParameterIndex::onBypass, 1.0f);

    for (int index = ParameterIndex::freqLevel1; index <= ParameterIndex::level; ++index)
        for (int model = 0; model < numModels; ++model)
            getModel (model)->setParameter (toModelParameterIndex (index), getParameterAt (index)->getValue());

    for (int model = 0; model < numModels; ++model)
        getModel (model)->updateAll();

    liveUpdates = true;

    // A type change that landed after the type was read above, while liveUpdates was still
    // off, started no timer: start it now, as the change itself would have. Band and level
    // changes need nothing of the kind: their notes reach the next block (applyModelChanges).
    if (equalizerTypeParameter->getIndex() != type)
        startTypeTimer();
}

//==============================================================================
void PondrelTX5148AudioProcessor::applyModelChanges()
{
    ModelChangeHandOver::Switch request;
    uint32_t changesAfter = 0;

    if (modelChanges.take (request, changesAfter))
    {
        applyChanges (request.changesBefore, request.valuesBefore);
        recalculateTarget();
        applyChanges (request.valuesBetween, request.valuesAtSwitch);
        makeSwitch (request.model);
    }

    applyChanges (changesAfter, nullptr);
    recalculateTarget();
}

void PondrelTX5148AudioProcessor::applyChanges (uint32_t changes, const float* valuesOrNull)
{
    if (changes == 0)
        return;

    for (int index = ParameterIndex::freqLevel1; index <= ParameterIndex::level; ++index)
    {
        const auto bit = ModelChangeHandOver::valueBit (index);
        if ((changes & bit) == 0)
            continue;

        const auto value = valuesOrNull != nullptr ? valuesOrNull[index] : getParameterAt (index)->getValue();
        for (int model = 0; model < numModels; ++model)
        {
            getModel (model)->setParameter (toModelParameterIndex (index), value);
            unrecalculatedValues[model] |= bit;
        }
    }
}

void PondrelTX5148AudioProcessor::recalculateTarget()
{
    const auto target = targetModel.load();
    auto* model = getModel (target);
    if (model == nullptr || unrecalculatedValues[target] == 0)
        return;

    for (int index = ParameterIndex::freqLevel1; index <= ParameterIndex::level; ++index)
        if ((unrecalculatedValues[target] & ModelChangeHandOver::valueBit (index)) != 0)
            model->updateParameter (toModelParameterIndex (index));

    unrecalculatedValues[target] = 0;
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
        // mirrored keeps the mix where it stands. The values it missed while it faded out are
        // recalculated at the end of applyModelChanges, so it ramps to them.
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
    unrecalculatedValues[requested] = 0;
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

    // Handed over by a bulk change that another one overtook (endBulkChange): this thread owns
    // the models, and the host holds the callback lock, so no bulk change begins meanwhile.
    const bool applied = selectionToApply.exchange (false);
    if (applied)
        applySelection();

    if (syncAtNextBlock.exchange (false) || applied)
        syncDsp();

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
