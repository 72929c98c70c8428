#pragma once

#include <algorithm>
#include <utility>

// Runs a chain of filters in series over a stretch of samples as a wave: in step t band k
// works on sample t - k. The filters of one step are then independent of one another and the
// processor overlaps them, instead of waiting for each band's result before the next band can
// start. Every sample still passes band 0 to the last band in order with exactly the same
// arithmetic, and each band still sees its samples in order.
//
// Chain supplies the bands and the channel format: numBands, Value (one sample of all
// channels), load (i), filter (band, value) and storeScaled (i, value), which applies the output
// gain. Samples are loaded and stored in order, once each.
template <typename Chain>
class BandWave
{
public:
    explicit BandWave (Chain& chainToRun) : chain (chainToRun) {}

    void run (int numSamples) noexcept
    {
        if (numSamples < numBands - 1)
        {
            // Too short for the wave ever to fill: every step is a partial one.
            for (int step = 0; step < numSamples + numBands - 1; ++step)
                runPartialStep (step, numSamples);

            return;
        }

        fill (std::make_integer_sequence<int, numBands - 1>());

        for (int step = numBands - 1; step < numSamples; ++step)
            runSteps<0> (step, std::make_integer_sequence<int, numBands>());

        drain (numSamples, std::make_integer_sequence<int, numBands - 1>());
    }

private:
    using Value = typename Chain::Value;
    static constexpr int numBands = Chain::numBands;

    // Bands go from the last down, so that each takes its input before the band in front of it
    // replaces that input.
    inline void runBand (int band, int step) noexcept
    {
        const int i = step - band;
        const Value output = chain.filter (band, band == 0 ? chain.load (i) : waiting[band]);

        if (band == numBands - 1)
            chain.storeScaled (i, output);
        else
            waiting[band + 1] = output;
    }

    // Everything below is unrolled at compile time, so that each band's state has fixed places
    // (registers, where they suffice) rather than array slots indexed at run time.

    // Bands lowest + countdown..., from the last down: one step of the wave.
    template <int lowest, int... countdown>
    inline void runSteps (int step, std::integer_sequence<int, countdown...>) noexcept
    {
        (runBand (lowest + static_cast<int> (sizeof...(countdown)) - 1 - countdown, step), ...);
    }

    // Steps 0 to numBands - 2: step s runs bands s down to 0.
    template <int... steps>
    inline void fill (std::integer_sequence<int, steps...>) noexcept
    {
        (runSteps<0> (steps, std::make_integer_sequence<int, steps + 1>()), ...);
    }

    // The numBands - 1 steps after the last sample has entered: step numSamples - 1 + d runs the
    // last band down to band d.
    template <int... drainSteps>
    inline void drain (int numSamples, std::integer_sequence<int, drainSteps...>) noexcept
    {
        (runSteps<drainSteps + 1> (numSamples + drainSteps, std::make_integer_sequence<int, numBands - 1 - drainSteps>()), ...);
    }

    // A step of a stretch shorter than the chain: only the bands that have a sample to work on.
    void runPartialStep (int step, int numSamples) noexcept
    {
        for (int band = std::min (numBands - 1, step), lowest = std::max (0, step - numSamples + 1); band >= lowest; --band)
            runBand (band, step);
    }

    Chain& chain;
    // waiting[k]: the output of band k - 1 that band k takes in the next step.
    Value waiting[Chain::numBands] {};
};
