#pragma once

#include "engine/dsp/BiquadKernels.h"
#include "engine/dsp/LevelRamp.h"

// The models' seven bands and output level in the form BandWave runs them, for a stereo pair
// in one SSE2 register or for one channel. With coefficientsRamp each band steps its
// coefficient ramp before it filters a sample; without, the coefficients stand still and stay
// in registers. The level ramp steps as each sample is stored.
constexpr int numChainBands = 7;

// How a chain holds its channels: what one sample is, and the band kernels for that form.
struct PairedLanes
{
    using Value = __m128d;
    using Coefficients = PairedCoefficients;
    using History = PairedHistory;

    static Coefficients widen (const BiquadCoefficients& c) noexcept { return pairCoefficients (c); }
    static BiquadCoefficients narrow (const Coefficients& c) noexcept { return firstLane (c); }
    static History loadHistory (const BiquadHistory& h) noexcept { return loadPairedHistory (h); }
    static void storeHistory (const History& p, BiquadHistory& h) noexcept { storePairedHistory (p, h); }
    static Value filter (Value x, const Coefficients& c, History& h) noexcept { return filterPair (x, c, h); }
};

struct SingleLane
{
    using Value = double;
    using Coefficients = BiquadCoefficients;
    using History = SingleHistory;

    static Coefficients widen (const BiquadCoefficients& c) noexcept { return c; }
    static BiquadCoefficients narrow (const Coefficients& c) noexcept { return c; }
    static History loadHistory (const BiquadHistory& h) noexcept { return loadSingleHistory (h); }
    static void storeHistory (const History& s, BiquadHistory& h) noexcept { storeSingleHistory (s, h); }
    static Value filter (Value x, const Coefficients& c, History& h) noexcept { return filterSingle (x, c, h); }
};

// The bands and level of a chain; the channel formats below add where the samples are.
template <typename Lanes, bool coefficientsRamp>
struct ChainBands
{
    static constexpr int numBands = numChainBands;
    using Value = typename Lanes::Value;

    typename Lanes::Coefficients coefficients[numBands];
    typename Lanes::Coefficients steps[numBands];
    int counters[numBands];
    int lengths[numBands];
    typename Lanes::History histories[numBands];
    LevelRamp level;

    void take (int band, const BiquadRunState& s) noexcept
    {
        coefficients[band] = Lanes::widen (s.current);
        histories[band] = Lanes::loadHistory (s.history);

        if constexpr (coefficientsRamp)
        {
            steps[band] = Lanes::widen (s.steps);
            counters[band] = s.counter;
            lengths[band] = s.length;
        }
    }

    // After numSamples samples; a steady chain meets only still ramps, which it just counts.
    void put (int band, BiquadRunState& s, int numSamples) const noexcept
    {
        Lanes::storeHistory (histories[band], s.history);

        if constexpr (coefficientsRamp)
        {
            s.current = Lanes::narrow (coefficients[band]);
            s.counter = counters[band];
        }
        else
        {
            skipStillRamp (s, numSamples);
        }
    }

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

        return Lanes::filter (x, coefficients[band], histories[band]);
    }
};

template <bool coefficientsRamp>
struct StereoChain : ChainBands<PairedLanes, coefficientsRamp>
{
    using Value = __m128d;

    float* left;
    float* right;

    Value load (int i) const noexcept { return loadFramePair (left + i, right + i); }

    void storeScaled (int i, Value y) noexcept
    {
        storeFramePair (_mm_mul_pd (_mm_set1_pd (static_cast<double> (this->level.next())), y), left + i, right + i);
    }
};

template <bool coefficientsRamp>
struct MonoChain : ChainBands<SingleLane, coefficientsRamp>
{
    using Value = double;

    float* samples;

    Value load (int i) const noexcept { return static_cast<double> (samples[i]); }

    void storeScaled (int i, Value y) noexcept { samples[i] = static_cast<float> (static_cast<double> (this->level.next()) * y); }
};
