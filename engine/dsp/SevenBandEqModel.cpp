/*
 * Runs seven biquad bands in series with a ramped output level and an on/off crossfade, for one
 * channel or a stereo pair. A change takes two steps: setParameter stores a value or target, then
 * updateParameter, update or updateAll turns targets into band designs, a level ramp or a fade.
 * Both process entry points go through processChannels, which skips the bands while bypassed,
 * mixes a dry copy with the filtered signal while fading, and always ends by clearing non-finite
 * filter memory and silencing non-finite output. The dry copies are owned here.
 */
#include "engine/dsp/SevenBandEqModel.h"

#include "engine/dsp/FiniteSamples.h"
#include "engine/dsp/RampLength.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr int onBypassIndex = 0;
constexpr int levelIndex = 8;
constexpr float peakQ = 1.414f;
constexpr float shelfQ = 0.707f;

// Values of the int32_t bypassState that getBypassState returns; the header's initial 2 is active.
enum BypassState : int32_t
{
    bypassed = 0,
    fadingIn = 1,
    active = 2,
    fadingOut = 3
};
}

SevenBandEqModel::SevenBandEqModel (const ModelVoicing& voicingToUse)
    : voicing (voicingToUse)
{
    parameterValues = new float[numModelParameters] {};
    name = voicing.className;
    numParameters = numModelParameters;

    // The qualified calls run this class's own versions. With the defaults, index 0 sets
    // onRequested, indices 1 to 7 store 0.5 and index 8 gives levelTarget 10^((0.5·30 − 15)·0.05)
    // = 1.
    for (int index = 0; index < numModelParameters; ++index)
        SevenBandEqModel::setParameter (index, SevenBandEqModel::getDefaultParameterValue (index));

    SevenBandEqModel::clearState();
    SevenBandEqModel::initialise();
}

SevenBandEqModel::~SevenBandEqModel()
{
    delete[] parameterValues;
    parameterValues = nullptr;
    freeDryCopies();
}

const BiquadPeakEQ& SevenBandEqModel::getBand (int bandIndex) const
{
    // A negative index reads band 0 and any index from 6 up reads the shelf; bandAt does no such
    // clamping.
    return bandIndex < 6 ? peakBands[std::max (bandIndex, 0)] : shelfBand;
}

void SevenBandEqModel::setBandGain (int bandIndex, float value)
{
    bandGains[bandIndex] = value;
    bandAt (bandIndex).setGain (value);
}

//==============================================================================
void SevenBandEqModel::setSampleRate (float newSampleRate)
{
    sampleRate = newSampleRate;

    for (int band = 0; band < numBands; ++band)
        bandAt (band).setSampleRate (newSampleRate);
}

void SevenBandEqModel::clearState()
{
    for (int band = 0; band < numBands; ++band)
        bandAt (band).clearState();
}

void SevenBandEqModel::initialise()
{
    for (int band = 0; band < numBands; ++band)
        bandAt (band).initialise();
}

void SevenBandEqModel::update()
{
    // Clearing first means every full update restarts the filters from silence; then any pending
    // fade starts, all bands are redesigned and the level ramp restarts.
    clearState();
    updateBypassTransition();

    for (int band = 0; band < numBands; ++band)
        bandAt (band).update();

    restartLevelRamp();
}

void SevenBandEqModel::updateAll()
{
    // The requested state takes effect at once, with no crossfade, so the update below finds
    // onApplied equal to onRequested and starts no fade.
    onApplied = onRequested;

    if (onApplied)
    {
        bypassState = active;
        bypassWetGain = 1.0f;
        bypassDryGain = 0.0f;
    }
    else
    {
        bypassState = bypassed;
        bypassWetGain = 0.0f;
        bypassDryGain = 1.0f;
    }

    // At 44.1 or 48 kHz this gives 2048 samples.
    levelRampLength = rampLengthForSampleRate (sampleRate);

    for (int band = 0; band < numBands; ++band)
        bandAt (band).setGain (bandGains[band]);

    // The level jumps to its target, so the ramp restarted by update gets a step of 0.
    levelGain = levelTarget;

    for (int band = 0; band < numBands; ++band)
    {
        bandAt (band).setQ (band < 6 ? peakQ : shelfQ);
        bandAt (band).setFrequency (voicing.bandFrequencies[band]);
    }

    update();
}

//==============================================================================
void SevenBandEqModel::setParameter (int index, float value)
{
    if (index < 0 || index >= numModelParameters)
        return;

    parameterValues[index] = value;

    // Index 0 means on above 0.5; indices 1 to 7 go to bands 0 to 6 as given; index 8 maps 0..1 to
    // −15..+15 dB, a linear gain from about 0.178 to 5.62.
    if (index == onBypassIndex)
        onRequested = value > 0.5f;
    else if (index <= numBands)
        setBandGain (index - 1, value);
    else
        levelTarget = std::pow (10.0f, (value * 30.0f - 15.0f) * 0.05f);
}

void SevenBandEqModel::updateParameter (int index)
{
    if (index == onBypassIndex)
        updateBypassTransition();
    else if (index >= 1 && index <= numBands)
        bandAt (index - 1).update();
    else if (index == levelIndex)
        restartLevelRamp();
}

float SevenBandEqModel::getDefaultParameterValue (int index)
{
    if (index == onBypassIndex)
        return 1.0f;

    if (index >= 1 && index <= levelIndex)
        return 0.5f;

    return 0.0f;
}

const char* SevenBandEqModel::getParameterName (int index)
{
    if (index == onBypassIndex)
        return "OnBypass";

    if (index >= 1 && index <= numBands)
        return voicing.bandParameterNames[index - 1];

    if (index == levelIndex)
        return "Level";

    return "";
}

void SevenBandEqModel::restartLevelRamp()
{
    levelCounter = 0;
    // From gain 1 to target 2 over 2048 samples the step is 1/2048; runChain carries the counter
    // and gain through the band loops.
    levelStep = (levelTarget - levelGain) / static_cast<float> (levelRampLength);
}

void SevenBandEqModel::updateBypassTransition()
{
    // Only a change of state starts a fade; repeating the same request leaves a running fade
    // alone.
    if (onApplied == onRequested)
        return;

    // About 4.5 ms: 44100 Hz gives 198.45, truncated to 198 samples and a step of 1/198; 48000 Hz
    // gives 216.
    bypassFadeLength = static_cast<int32_t> (sampleRate * 0.0045f);
    bypassFadeStep = 1.0f / static_cast<float> (bypassFadeLength);
    bypassState = onRequested ? fadingIn : fadingOut;
    onApplied = onRequested;
    // The fade weights stay where they are, so a reversed fade continues from there.
}

//==============================================================================
void SevenBandEqModel::setBlockSize (int numSamples, bool reallocate)
{
    blockSize = numSamples;
    allocateBuffers (numSamples, reallocate);
}

void SevenBandEqModel::allocateBuffers (int numSamples, bool reallocate)
{
    const int32_t length = std::max (numSamples, 0);

    // The arrays are re-created when asked, and also whenever they are too short for what is
    // to be cleared now: a long block may have left blockSize above a later caller's idea of it.
    if (reallocate || length > allocatedDryCopyLength)
    {
        freeDryCopies();
        dryCopyLeft = new float[static_cast<size_t> (length)];
        dryCopyRight = new float[static_cast<size_t> (length)];
        allocatedDryCopyLength = length;
    }

    // Only the first length samples are zeroed; longer arrays keep older data past them.
    std::fill (dryCopyLeft, dryCopyLeft + length, 0.0f);
    std::fill (dryCopyRight, dryCopyRight + length, 0.0f);
}

void SevenBandEqModel::freeDryCopies()
{
    delete[] dryCopyLeft;
    delete[] dryCopyRight;
    dryCopyLeft = nullptr;
    dryCopyRight = nullptr;
    allocatedDryCopyLength = 0;
}

//==============================================================================
void SevenBandEqModel::processStereo (float* left, float* right, int numSamples)
{
    float* const channels[] = { left, right };
    processChannels (channels, numSamples);
}

void SevenBandEqModel::processMono (float* samples, int numSamples)
{
    float* const channels[] = { samples };
    processChannels (channels, numSamples);
}

template <std::size_t numChannels>
void SevenBandEqModel::processChannels (float* const (&channels)[numChannels], int numSamples)
{
    static_assert (numChannels == 1 || numChannels == 2);

    if (numSamples <= 0)
        return;

    // A block longer than any announced one grows blockSize and re-creates the dry copies before
    // they are written.
    if (numSamples > blockSize)
    {
        blockSize = numSamples;
        allocateBuffers (numSamples, true);
    }

    const auto processBands = [&] {
        if constexpr (numChannels == 2)
            processBandsStereo (channels[0], channels[1], numSamples);
        else
            processBandsMono (channels[0], numSamples);
    };

    // While bypassed nothing here touches the samples: input passes unchanged and band memory does
    // not advance.
    if (bypassState == active)
    {
        processBands();
    }
    else if (bypassState == fadingIn || bypassState == fadingOut)
    {
        // The input is saved before the bands overwrite it in place; one channel uses only
        // dryCopyLeft.
        float* const dryCopies[] = { dryCopyLeft, dryCopyRight };

        for (std::size_t channel = 0; channel < numChannels; ++channel)
            std::copy (channels[channel], channels[channel] + numSamples, dryCopies[channel]);

        processBands();

        // The weights move after each sample is mixed, so a fade's first sample uses its starting
        // weights.
        for (int i = 0; i < numSamples; ++i)
        {
            for (std::size_t channel = 0; channel < numChannels; ++channel)
                channels[channel][i] = dryCopies[channel][i] * bypassDryGain + channels[channel][i] * bypassWetGain;

            stepBypassFade();
        }

        // A fade-out that ended in this block clears the filters, so switching on later starts
        // from silence.
        if (bypassState == bypassed)
            clearState();
    }

    // This runs in every state, bypassed included, so non-finite input is silenced too.
    clearStateIfNotFinite();
    silenceNonFiniteOutput (channels, numSamples);
}

template <std::size_t numChannels>
void SevenBandEqModel::silenceNonFiniteOutput (float* const (&channels)[numChannels], int numSamples)
{
    static_assert (numChannels == 1 || numChannels == 2);
    FiniteSamples::silenceNonFinite (channels[0], numChannels == 2 ? channels[numChannels - 1] : nullptr, numSamples);
}

void SevenBandEqModel::stepBypassFade()
{
    // Both weights move by the same step in opposite directions, so they keep summing to about 1.
    // A weight that reaches 1 is snapped on the following call, ending the fade; stopping a
    // fade-in at wet 0.5 gives a fade-out of about half the length.
    if (bypassState == fadingIn)
    {
        if (bypassWetGain < 1.0f)
        {
            bypassWetGain += bypassFadeStep;
            bypassDryGain -= bypassFadeStep;
        }
        else
        {
            bypassWetGain = 1.0f;
            bypassDryGain = 0.0f;
            bypassState = active;
        }
    }
    else if (bypassState == fadingOut)
    {
        if (bypassDryGain < 1.0f)
        {
            bypassDryGain += bypassFadeStep;
            bypassWetGain -= bypassFadeStep;
        }
        else
        {
            bypassDryGain = 1.0f;
            bypassWetGain = 0.0f;
            bypassState = bypassed;
        }
    }
}

void SevenBandEqModel::clearStateIfNotFinite()
{
    for (int band = 0; band < numBands; ++band)
    {
        // One non-finite band clears every band.
        if (! bandAt (band).isStateFinite())
        {
            clearState();
            return;
        }
    }
}
