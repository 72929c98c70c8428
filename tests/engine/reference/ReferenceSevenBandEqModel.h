/*
 * Models the whole seven-band processor as the reference: six peaking bands and one high shelf in
 * series, followed by an output level that ramps and an on/off switch that crossfades. Parameters
 * reach it in two steps. setParameter() stores a value, then updateParameter() or updateAll()
 * turns the stored value into band designs, ramps or a fade. The process calls copy the dry signal
 * only while a fade is running, run every band on each sample in doubles, mix, and then remove any
 * non-finite state or output.
 */
#pragma once

// The plain seven-band model that the engine's models started from, kept as the golden
// reference: every sample walks the level ramp, then calls each band in turn. Only what
// shapes the signal is kept (no parameter names, no class tree).

#include "engine/reference/ReferenceBiquadBand.h"

#include <algorithm>
#include <array>
#include <vector>

namespace reference
{
class SevenBandEqModel
{
public:
    static constexpr int numBands = 7;

    explicit SevenBandEqModel (const std::array<float, numBands>& bandFrequenciesToUse)
        : bandFrequencies (bandFrequenciesToUse)
    {
        // Index 0 at 1.0 requests on. Bands 1..7 at 0.5 are 0 dB, and level 0.5 gives 10^0 = 1,
        // unity gain.
        for (int index = 0; index < 9; ++index)
            setParameter (index, index == 0 ? 1.0f : 0.5f);

        clearState();
        initialise();
    }

    // Band ramp lengths change here, but the level ramp's length is only refreshed by updateAll().
    void setSampleRate (float newSampleRate)
    {
        sampleRate = newSampleRate;
        for (int band = 0; band < numBands; ++band)
            bandAt (band).setSampleRate (newSampleRate);
    }

    void setBlockSize (int numSamples, bool)
    {
        blockSize = numSamples;
        allocateBuffers (numSamples);
    }

    void reset()
    {
        clearState();
        initialise();
    }
    void flush() { clearState(); }

    void clearState()
    {
        for (int band = 0; band < numBands; ++band)
            bandAt (band).clearState();
    }

    void initialise()
    {
        for (int band = 0; band < numBands; ++band)
            bandAt (band).initialise();
    }

    // Clears every band's history before designing, so each full update starts the filters from
    // silence.
    void update()
    {
        clearState();
        updateBypassTransition();
        for (int band = 0; band < numBands; ++band)
            bandAt (band).update();
        restartLevelRamp();
    }

    // Snaps everything with no ramp or fade: the switch goes straight to fully wet or fully dry
    // and the level jumps to its target, so the restart in update() gets a zero step.
    void updateAll()
    {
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

        levelRampLength = rampLengthForSampleRate (sampleRate);

        for (int band = 0; band < numBands; ++band)
            bandAt (band).setGain (bandGains[band]);

        levelGain = levelTarget;

        for (int band = 0; band < numBands; ++band)
        {
            // Peaks get 1.414 and the shelf 0.707.
            bandAt (band).setQ (band < 6 ? 1.414f : 0.707f);
            bandAt (band).setFrequency (bandFrequencies[(size_t) band]);
        }

        update();
    }

    // Band gains only reach a design when updateParameter() or update() runs; index 8 stores the
    // level as 10^(dB/20) over the same -15..+15 dB range.
    void setParameter (int index, float value)
    {
        if (index == 0)
            onRequested = value > 0.5f;
        else if (index >= 1 && index <= numBands)
        {
            bandGains[index - 1] = value;
            bandAt (index - 1).setGain (value);
        }
        else if (index == 8)
            levelTarget = std::pow (10.0f, (value * 30.0f - 15.0f) * 0.05f);
    }

    // Index 0 starts a fade only if the requested state differs from the applied one; any other
    // index does nothing.
    void updateParameter (int index)
    {
        if (index == 0)
            updateBypassTransition();
        else if (index >= 1 && index <= numBands)
            bandAt (index - 1).update();
        else if (index == 8)
            restartLevelRamp();
    }

    void processStereo (float* left, float* right, int numSamples)
    {
        if (numSamples <= 0)
            return;

        // Grows the dry buffers inside the audio call for a block longer than announced; the
        // buffers never shrink.
        if (numSamples > blockSize)
        {
            blockSize = numSamples;
            allocateBuffers (numSamples);
        }

        // When bypassed, the bands do not run at all and the input passes through as it is, apart
        // from the non-finite check below.
        if (bypassState == active)
        {
            processBandsStereo (left, right, numSamples);
        }
        else if (bypassState == fadingIn || bypassState == fadingOut)
        {
            // The bands run over the whole block even if the fade ends partway through, so the dry
            // copy is needed for every sample.
            std::copy (left, left + numSamples, dryCopyLeft.begin());
            std::copy (right, right + numSamples, dryCopyRight.begin());

            processBandsStereo (left, right, numSamples);

            for (int i = 0; i < numSamples; ++i)
            {
                left[i] = dryCopyLeft[(size_t) i] * bypassDryGain + left[i] * bypassWetGain;
                right[i] = dryCopyRight[(size_t) i] * bypassDryGain + right[i] * bypassWetGain;
                advanceBypassFade();
            }

            // Once a fade-out completes, the history is dropped so that the next fade-in starts
            // from silence.
            if (bypassState == bypassed)
                clearState();
        }

        // State is checked before the output, so one bad block leaves no NaN behind to feed the
        // next.
        clearStateIfNotFinite();
        silenceNonFinite (left, numSamples);
        silenceNonFinite (right, numSamples);
    }

    void processMono (float* samples, int numSamples)
    {
        if (numSamples <= 0)
            return;

        if (numSamples > blockSize)
        {
            blockSize = numSamples;
            allocateBuffers (numSamples);
        }

        if (bypassState == active)
        {
            processBandsMono (samples, numSamples);
        }
        else if (bypassState == fadingIn || bypassState == fadingOut)
        {
            std::copy (samples, samples + numSamples, dryCopyLeft.begin());

            processBandsMono (samples, numSamples);

            for (int i = 0; i < numSamples; ++i)
            {
                samples[i] = dryCopyLeft[(size_t) i] * bypassDryGain + samples[i] * bypassWetGain;
                advanceBypassFade();
            }

            if (bypassState == bypassed)
                clearState();
        }

        clearStateIfNotFinite();
        silenceNonFinite (samples, numSamples);
    }

private:
    enum BypassState : int32_t
    {
        bypassed = 0,
        fadingIn = 1,
        active = 2,
        fadingOut = 3
    };

    // Indices 0..5 are the peaks; 6, and anything higher, is the shelf.
    BiquadPeakEQ& bandAt (int bandIndex) { return bandIndex < 6 ? peakBands[bandIndex] : shelfBand; }

    void allocateBuffers (int numSamples)
    {
        const auto length = (size_t) std::max (numSamples, 0);
        // Takes the larger of the new and current sizes and zero-fills, so an earlier, larger
        // block keeps its size.
        dryCopyLeft.assign (std::max (length, dryCopyLeft.size()), 0.0f);
        dryCopyRight.assign (std::max (length, dryCopyRight.size()), 0.0f);
    }

    void restartLevelRamp()
    {
        levelCounter = 0;
        // Ramps from wherever the level is now, so a new target can turn a ramp around partway
        // through.
        levelStep = (levelTarget - levelGain) / static_cast<float> (levelRampLength);
    }

    void updateBypassTransition()
    {
        if (onApplied == onRequested)
            return;

        // At 44100 Hz this gives (int) 198.45 = 198 samples, the default length.
        bypassFadeLength = static_cast<int32_t> (sampleRate * 0.0045f);
        bypassFadeStep = 1.0f / static_cast<float> (bypassFadeLength);
        bypassState = onRequested ? fadingIn : fadingOut;
        onApplied = onRequested;
    }

    void advanceBypassFade()
    {
        if (bypassState == fadingIn)
        {
            // The gains rise by equal steps until wet reaches 1. A float sum can fall short, so an
            // extra sample may be needed, and the sample after that snaps both gains and ends the
            // fade.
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

    void advanceLevelRamp()
    {
        if (levelCounter < levelRampLength)
        {
            ++levelCounter;
            levelGain += levelStep;

            // Unlike the band coefficients, the level is snapped exactly onto its target at the
            // end of the ramp.
            if (levelCounter >= levelRampLength)
                levelGain = levelTarget;
        }
    }

    void processBandsStereo (float* left, float* right, int numSamples)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            // The level steps before the sample, so the first sample after a restart already
            // carries one step.
            advanceLevelRamp();

            double l = static_cast<double> (left[i]);
            double r = static_cast<double> (right[i]);

            for (auto& band : peakBands)
                band.process (l, r);

            shelfBand.process (l, r);

            const double gainNow = static_cast<double> (levelGain);
            left[i] = static_cast<float> (gainNow * l);
            right[i] = static_cast<float> (gainNow * r);
        }
    }

    void processBandsMono (float* samples, int numSamples)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            advanceLevelRamp();

            double s = static_cast<double> (samples[i]);

            for (auto& band : peakBands)
                band.process (s);

            shelfBand.process (s);

            samples[i] = static_cast<float> (static_cast<double> (levelGain) * s);
        }
    }

    // A single band with a non-finite history clears all seven.
    void clearStateIfNotFinite()
    {
        for (int band = 0; band < numBands; ++band)
        {
            if (! bandAt (band).isStateFinite())
            {
                clearState();
                return;
            }
        }
    }

    // No infinity or NaN leaves the model: it becomes silence.
    static void silenceNonFinite (float* samples, int numSamples)
    {
        for (int i = 0; i < numSamples; ++i)
            if (! std::isfinite (samples[i]))
                samples[i] = 0.0f;
    }

    const std::array<float, numBands> bandFrequencies;
    float sampleRate = 44100.0f;
    int blockSize = 0;

    BiquadPeakEQ peakBands[6];
    BiquadHighShelfEQ shelfBand;
    bool onRequested = false;
    bool onApplied = false;
    float bandGains[numBands] {};
    int32_t levelRampLength = 2048;
    float levelTarget = 0.0f;
    float levelGain = 0.0f;
    float levelStep = 0.0f;
    int32_t levelCounter = 0;
    std::vector<float> dryCopyLeft, dryCopyRight;
    // Starts active, with wet 1 and dry 0, which matches onApplied only after updateAll() has run.
    int32_t bypassState = 2;
    int32_t bypassFadeLength = 198;
    float bypassFadeStep = 1.0f / 198.0f;
    float bypassWetGain = 1.0f;
    float bypassDryGain = 0.0f;
};

// The three voicings' band frequencies, in the order of the processor's type choice.
inline const std::array<float, SevenBandEqModel::numBands> guitarFrequencies { 100.0f, 200.0f, 400.0f, 800.0f, 1600.0f, 3200.0f, 6400.0f };
inline const std::array<float, SevenBandEqModel::numBands> bassFrequencies { 62.5f, 125.0f, 250.0f, 500.0f, 1000.0f, 2000.0f, 4000.0f };
inline const std::array<float, SevenBandEqModel::numBands> wideFrequencies { 50.0f, 120.0f, 400.0f, 500.0f, 800.0f, 4500.0f, 10000.0f };
} // namespace reference
