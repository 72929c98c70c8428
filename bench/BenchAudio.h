#pragma once

#include <cstdint>
#include <vector>

// The same stereo noise for every row: a fixed-seed generator, so runs compare.
struct BenchAudio
{
    std::vector<float> left, right;

    explicit BenchAudio (int numSamples) : left ((size_t) numSamples), right ((size_t) numSamples)
    {
        uint32_t state = 0x1234567u;
        auto next = [&state] {
            state = state * 1664525u + 1013904223u;
            return (float) ((double) (state >> 8) / (double) (1u << 24)) * 1.0f - 0.5f;
        };
        for (int i = 0; i < numSamples; ++i)
        {
            left[(size_t) i] = next();
            right[(size_t) i] = next();
        }
    }
};

// The cases every row runs: sample rate and block size.
struct BenchCase
{
    double sampleRate;
    int blockSize;
};

inline const BenchCase benchCases[] = { { 48000.0, 64 }, { 48000.0, 512 }, { 96000.0, 64 }, { 96000.0, 512 } };
