// Graded boards: generating one expert board and solving it (counting its arrangements up to
// the cap), one sample per seed. scripts/bench runs them with BM_FrameCopy in one process.
#include <vector>

#include "BenchSupport.h"
#include "game/graded/BoardGenerator.h"
#include "game/graded/BoardGrid.h"
#include "game/graded/Solver.h"

namespace {

constexpr uint64_t FIRST_SEED = 1000;

// Per-sample costs reported as median, 90th percentile, minimum and maximum (milliseconds), on
// the process's CPU (all threads) and the wall clock.
void ReportSamples(benchmark::State& state, std::vector<double> process, std::vector<double> wall) {
    auto put = [&](const char* clock, std::vector<double>& values) {
        std::sort(values.begin(), values.end());
        const std::string name = clock;
        state.counters[name + "_median_ms"] = values[values.size() / 2] * 1e3;
        state.counters[name + "_p90_ms"] = values[values.size() * 9 / 10] * 1e3;
        state.counters[name + "_min_ms"] = values.front() * 1e3;
        state.counters[name + "_max_ms"] = values.back() * 1e3;
    };
    put("process", process);
    put("wall", wall);
    state.counters["samples"] = static_cast<double>(process.size());
}

void BM_GenerateExpertBoard(benchmark::State& state) {
    std::vector<double> process;
    std::vector<double> wall;
    uint64_t seed = FIRST_SEED;
    for (auto _ : state) {
        const double cpu = ProcessCpuSeconds();
        const double start = WallSeconds();
        benchmark::DoNotOptimize(sumcross::GenerateBoard(sumcross::Tier::Expert, seed++));
        process.push_back(ProcessCpuSeconds() - cpu);
        wall.push_back(WallSeconds() - start);
    }
    ReportSamples(state, process, wall);
}
BENCHMARK(BM_GenerateExpertBoard)->Iterations(60)->Unit(benchmark::kMillisecond);

void BM_SolveExpertBoard(benchmark::State& state) {
    std::vector<sumcross::BoardGrid> grids;
    for (uint64_t seed = FIRST_SEED; seed < FIRST_SEED + 60; ++seed) {
        grids.push_back(*sumcross::BuildBoardGrid(
            sumcross::GenerateBoard(sumcross::Tier::Expert, seed).equations));
    }
    std::vector<double> process;
    std::vector<double> wall;
    size_t next = 0;
    int32_t capped = 0;
    for (auto _ : state) {
        const double cpu = ProcessCpuSeconds();
        const double start = WallSeconds();
        const sumcross::SolveResult result = sumcross::Solve(grids[next++ % grids.size()]);
        process.push_back(ProcessCpuSeconds() - cpu);
        wall.push_back(WallSeconds() - start);
        capped += result.overBudget;
    }
    ReportSamples(state, process, wall);
    state.counters["over_budget"] = capped;
}
BENCHMARK(BM_SolveExpertBoard)->Iterations(60)->Unit(benchmark::kMillisecond);

}  // namespace
