#pragma once

#include <cstdint>

// Length in samples of a level or coefficient ramp: about 45 ms at the common rates. A NaN
// fails every comparison and so gets the longest ramp.
inline int32_t rampLengthForSampleRate (float sampleRate)
{
    if (sampleRate < 34050.0f)
        return 1024;
    if (sampleRate < 68000.0f)
        return 2048;
    if (sampleRate < 136000.0f)
        return 4096;
    return 8192;
}
