#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/BenchAudio.h"
#include "bench/ReferenceKernel.h"

// The floor row, measured the same way in every benchmark program: the block is copied in
// fresh each time, as every other row does.
inline void runFloor (benchmark::State& state, BenchCase c)
{
    ReferenceKernel kernel;
    kernel.design (c.sampleRate);
    BenchAudio audio (c.blockSize);
    std::vector<float> left ((size_t) c.blockSize), right ((size_t) c.blockSize);
    for (auto _ : state)
    {
        std::copy (audio.left.begin(), audio.left.end(), left.begin());
        std::copy (audio.right.begin(), audio.right.end(), right.begin());
        kernel.process (left.data(), right.data(), c.blockSize);
        benchmark::DoNotOptimize (left.data());
    }
    state.SetItemsProcessed ((int64_t) state.iterations() * c.blockSize);
}
