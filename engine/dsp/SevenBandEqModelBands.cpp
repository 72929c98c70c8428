// The models' hot loops. Every sample sees exactly the operations of running the bands one by
// one (level ramp step, then bands 1 to 7 each with its ramp step, then the level), in that
// order; what differs is only how the work is laid out for the processor.
#include "engine/dsp/BandChains.h"
#include "engine/dsp/BandWave.h"
#include "engine/dsp/SevenBandEqModel.h"

#include <algorithm>

static_assert (numChainBands == SevenBandEqModel::numBands);

// Samples at the start of a block during which some band's coefficients still move. A ramp that
// moves no coefficient (as after every updateAll, whose designs jump to their targets) does not
// count: the steady stretch runs through it and only counts its steps.
int SevenBandEqModel::countMovingRampSamples (int numSamples) const
{
    int moving = 0;

    for (int band = 0; band < numBands; ++band)
    {
        const BiquadRunState& state = getBand (band).getRunState();
        if (! isRampStill (state))
            moving = std::max (moving, rampSamplesLeft (state));
    }

    return std::min (moving, numSamples);
}

template <typename Chain>
void SevenBandEqModel::runChain (Chain chain, int numSamples)
{
    for (int band = 0; band < numBands; ++band)
        chain.take (band, bandAt (band).getRunState());

    chain.level = { levelGain, levelStep, levelTarget, levelCounter, levelRampLength };

    BandWave<Chain> (chain).run (numSamples);

    levelGain = chain.level.gain;
    levelCounter = chain.level.counter;

    for (int band = 0; band < numBands; ++band)
        chain.put (band, bandAt (band).getRunState(), numSamples);
}

void SevenBandEqModel::processBandsStereo (float* left, float* right, int numSamples)
{
    const int moving = countMovingRampSamples (numSamples);

    if (moving > 0)
    {
        StereoChain<true> chain;
        chain.left = left;
        chain.right = right;
        runChain (chain, moving);
    }

    if (numSamples > moving)
    {
        StereoChain<false> chain;
        chain.left = left + moving;
        chain.right = right + moving;
        runChain (chain, numSamples - moving);
    }
}

void SevenBandEqModel::processBandsMono (float* samples, int numSamples)
{
    const int moving = countMovingRampSamples (numSamples);

    if (moving > 0)
    {
        MonoChain<true> chain;
        chain.samples = samples;
        runChain (chain, moving);
    }

    if (numSamples > moving)
    {
        MonoChain<false> chain;
        chain.samples = samples + moving;
        runChain (chain, numSamples - moving);
    }
}
