#pragma once

#include "engine/dsp/BiquadCoefficients.h"

#include <algorithm>
#include <cstring>

// Direct Form I memory of both channels, laid out [delay][channel] so that the two channels'
// values for one delay sit side by side: [0] left or mono, [1] right.
struct alignas (16) BiquadHistory
{
    double x1[2] {};
    double x2[2] {};
    double y1[2] {};
    double y2[2] {};
};

// What filtering a stretch of samples reads and changes in a band: the coefficient ramp (the
// current coefficients, their steps, how many of how many steps are done) and the filter memory.
struct BiquadRunState
{
    BiquadCoefficients current;
    BiquadCoefficients steps;
    int counter = 0;
    int length = 2048;
    BiquadHistory history;
};

inline int rampSamplesLeft (const BiquadRunState& s) noexcept
{
    return s.counter < s.length ? s.length - s.counter : 0;
}

inline bool stepLeavesBits (double current, double step) noexcept
{
    const double next = current + step;
    return std::memcmp (&next, &current, sizeof (double)) == 0;
}

// True when a step of the ramp leaves every coefficient's bits as they are, as after a design
// that jumped to its target: then every later step does too, the rest of the ramp moves nothing
// but its counter, and the coefficients may be treated as standing still.
inline bool isRampStill (const BiquadRunState& s) noexcept
{
    return stepLeavesBits (s.current.b0, s.steps.b0) && stepLeavesBits (s.current.b1, s.steps.b1)
           && stepLeavesBits (s.current.b2, s.steps.b2) && stepLeavesBits (s.current.a1, s.steps.a1)
           && stepLeavesBits (s.current.a2, s.steps.a2);
}

// Counts numSamples steps of a still ramp.
inline void skipStillRamp (BiquadRunState& s, int numSamples) noexcept
{
    if (s.counter < s.length)
        s.counter = std::min (s.counter + numSamples, s.length);
}
