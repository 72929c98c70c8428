#pragma once

#include <cstdint>
#include <cstring>

// Keeps infinities and NaNs out of a host's signal path. The test looks at the exponent bits,
// so that no compiler setting about floating-point special values can optimise it away. In the
// common case, where every sample is finite, it only reads, two channels in one vectorised loop.
namespace FiniteSamples
{
// The sign bit of the result is set exactly when the sample is infinite or NaN: only an
// exponent of all ones carries into it.
inline uint32_t nonFiniteMark (float sample) noexcept
{
    uint32_t bits;
    std::memcpy (&bits, &sample, sizeof (bits));
    return (bits & 0x7f800000u) + 0x00800000u;
}

inline bool isNonFinite (float sample) noexcept { return (nonFiniteMark (sample) & 0x80000000u) != 0; }

inline void replaceNonFinite (float* samples, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        if (isNonFinite (samples[i]))
            samples[i] = 0.0f;
}

// Replaces every infinite or NaN sample of one channel, or of two (second may be null), with 0
// and leaves all others exactly as they are. Returns true when it replaced any.
inline bool silenceNonFinite (float* first, float* second, int numSamples) noexcept
{
    uint32_t marks = 0;

    if (second != nullptr)
    {
        for (int i = 0; i < numSamples; ++i)
            marks |= nonFiniteMark (first[i]) | nonFiniteMark (second[i]);
    }
    else
    {
        for (int i = 0; i < numSamples; ++i)
            marks |= nonFiniteMark (first[i]);
    }

    if ((marks & 0x80000000u) == 0)
        return false;

    replaceNonFinite (first, numSamples);
    if (second != nullptr)
        replaceNonFinite (second, numSamples);

    return true;
}
} // namespace FiniteSamples
