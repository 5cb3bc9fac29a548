// The yardstick for frame costs: copying one 540x960 RGBA frame, the least a frame that shows
// anything costs. scripts/bench runs it in the same process run as the frames it judges, so
// both see the same machine, and states their targets as multiples of it.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

void BM_FrameCopy(benchmark::State& state) {
    constexpr size_t PIXELS = 540 * 960;
    // Touched once before timing: the copy, not the first page faults, is the yardstick.
    std::vector<std::uint32_t> from(PIXELS, 0xff336699u), to(PIXELS, 0);
    FrameSamples samples;
    std::uint32_t salt = 0;
    for (auto _ : state) {
        from[salt % PIXELS] = salt;  // a new frame each time: the copy cannot be skipped
        const FrameSamples::Mark start = FrameSamples::Now();
        std::memcpy(to.data(), from.data(), PIXELS * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        samples.Add(start, true);
        ++salt;
    }
    samples.Report(state);
}

}  // namespace

BENCHMARK(BM_FrameCopy)->Iterations(2000)->Unit(benchmark::kMillisecond);
