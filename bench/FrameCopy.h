#pragma once
// The yardstick of the frame benchmarks: a frame's bytes copied once with memcpy, into a
// buffer that already exists.

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstring>
#include <vector>

inline void CopyFrameBytes(benchmark::State& state, int width, int height) {
    const std::vector<char> source(size_t(width) * size_t(height) * 4, 1);
    std::vector<char> target(source.size());
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(source.size()));
}
