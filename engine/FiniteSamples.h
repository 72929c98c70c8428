#pragma once

#include <cstdint>
#include <cstring>

// Keeps infinities and NaNs out of a host's signal path. The test looks at the exponent bits,
// so that no compiler setting about floating-point special values can optimise it away, and it
// only reads in the common case where every sample is finite: both loops vectorise.
namespace FiniteSamples
{
inline bool isNonFinite (float sample) noexcept
{
    uint32_t bits;
    std::memcpy (&bits, &sample, sizeof (bits));
    return (bits & 0x7f800000u) == 0x7f800000u;
}

// Replaces every infinite or NaN sample with 0 and leaves all others exactly as they are.
// Returns true when it replaced any.
inline bool silenceNonFinite (float* samples, int numSamples) noexcept
{
    uint32_t found = 0;
    for (int i = 0; i < numSamples; ++i)
        found |= isNonFinite (samples[i]) ? 1u : 0u;

    if (found == 0)
        return false;

    for (int i = 0; i < numSamples; ++i)
        if (isNonFinite (samples[i]))
            samples[i] = 0.0f;

    return true;
}
} // namespace FiniteSamples
