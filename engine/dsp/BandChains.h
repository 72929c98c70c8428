#pragma once

#include "engine/dsp/BiquadKernels.h"
#include "engine/dsp/LevelRamp.h"

// The models' seven bands and output level in the form BandWave runs them, for a stereo pair
// in one SSE2 register or for one channel. With coefficientsRamp each band steps its
// coefficient ramp before it filters a sample; without, the coefficients stand still and stay
// in registers. The level ramp steps as each sample is stored.
constexpr int numChainBands = 7;

template <bool coefficientsRamp>
struct StereoChain
{
    static constexpr int numBands = numChainBands;
    using Value = __m128d;

    PairedCoefficients coefficients[numBands];
    PairedCoefficients steps[numBands];
    int counters[numBands];
    int lengths[numBands];
    PairedHistory histories[numBands];
    LevelRamp level;
    float* left;
    float* right;

    void take (int band, const BiquadRunState& s) noexcept
    {
        coefficients[band] = pairCoefficients (s.current);
        histories[band] = loadPairedHistory (s.history);

        if constexpr (coefficientsRamp)
        {
            steps[band] = pairCoefficients (s.steps);
            counters[band] = s.counter;
            lengths[band] = s.length;
        }
    }

    // After numSamples samples; a steady chain meets only still ramps, which it just counts.
    void put (int band, BiquadRunState& s, int numSamples) const noexcept
    {
        storePairedHistory (histories[band], s.history);

        if constexpr (coefficientsRamp)
        {
            s.current = firstLane (coefficients[band]);
            s.counter = counters[band];
        }
        else
        {
            skipStillRamp (s, numSamples);
        }
    }

    Value load (int i) const noexcept { return loadFramePair (left + i, right + i); }

    Value filter (int band, Value x) noexcept
    {
        if constexpr (coefficientsRamp)
        {
            if (counters[band] < lengths[band])
            {
                ++counters[band];
                stepCoefficients (coefficients[band], steps[band]);
            }
        }

        return filterPair (x, coefficients[band], histories[band]);
    }

    void storeScaled (int i, Value y) noexcept
    {
        storeFramePair (_mm_mul_pd (_mm_set1_pd (static_cast<double> (level.next())), y), left + i, right + i);
    }
};

template <bool coefficientsRamp>
struct MonoChain
{
    static constexpr int numBands = numChainBands;
    using Value = double;

    BiquadCoefficients coefficients[numBands];
    BiquadCoefficients steps[numBands];
    int counters[numBands];
    int lengths[numBands];
    SingleHistory histories[numBands];
    LevelRamp level;
    float* samples;

    void take (int band, const BiquadRunState& s) noexcept
    {
        coefficients[band] = s.current;
        histories[band] = loadSingleHistory (s.history);

        if constexpr (coefficientsRamp)
        {
            steps[band] = s.steps;
            counters[band] = s.counter;
            lengths[band] = s.length;
        }
    }

    // After numSamples samples; a steady chain meets only still ramps, which it just counts.
    void put (int band, BiquadRunState& s, int numSamples) const noexcept
    {
        storeSingleHistory (histories[band], s.history);

        if constexpr (coefficientsRamp)
        {
            s.current = coefficients[band];
            s.counter = counters[band];
        }
        else
        {
            skipStillRamp (s, numSamples);
        }
    }

    Value load (int i) const noexcept { return static_cast<double> (samples[i]); }

    Value filter (int band, Value x) noexcept
    {
        if constexpr (coefficientsRamp)
        {
            if (counters[band] < lengths[band])
            {
                ++counters[band];
                stepCoefficients (coefficients[band], steps[band]);
            }
        }

        return filterSingle (x, coefficients[band], histories[band]);
    }

    void storeScaled (int i, Value y) noexcept { samples[i] = static_cast<float> (static_cast<double> (level.next()) * y); }
};
