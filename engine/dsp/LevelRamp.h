#pragma once

#include <cstdint>

// A model's output level as its band loops carry it through a block: a linear per-sample ramp
// whose last step lands exactly on the target, and a constant gain once the ramp is over.
struct LevelRamp
{
    float gain;
    float step;
    float target;
    int32_t counter;
    int32_t length;

    // The gain for the next sample.
    float next() noexcept
    {
        if (counter < length)
        {
            ++counter;
            gain += step;

            if (counter >= length)
                gain = target;
        }

        return gain;
    }
};
