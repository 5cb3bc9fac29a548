// GetMathStrings per level of the catalogue, and the heap across a million calls.
//
// Heap growth is measured by counting live allocations through a replaced operator new in this
// binary only (any call that leaves memory behind shows up as a count that keeps rising), and by
// the resident set size before and after (assumes 4 KiB pages).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "game/LevelDef.h"
#include "game/LevelsData.h"
#include "game/MathGenerator.h"

namespace {
std::atomic<long long> liveAllocations{0};
}  // namespace

void* operator new(std::size_t size) {
    void* memory = std::malloc(size == 0 ? 1 : size);
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    liveAllocations.fetch_add(1, std::memory_order_relaxed);
    return memory;
}
void operator delete(void* memory) noexcept {
    if (memory != nullptr) {
        liveAllocations.fetch_sub(1, std::memory_order_relaxed);
        std::free(memory);
    }
}
void operator delete(void* memory, std::size_t) noexcept {
    operator delete(memory);
}

namespace {

// Resident set size in KiB from /proc/self/statm, or 0 where it cannot be read.
long long ResidentKiB() {
    long long pages = 0;
    long long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%lld %lld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return resident * 4;
}

using sumcross::LevelDef;
using sumcross::LevelsData;
using sumcross::MathGenerator;

void BM_GetMathStrings(benchmark::State& state, const LevelDef* level) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(MathGenerator::GetMathStrings(*level));
    }
}

// A million calls spread over the generated levels; reports the live allocations left behind.
void BM_HeapAcrossAMillionCalls(benchmark::State& state) {
    std::vector<const LevelDef*> levels;
    for (const auto& level : LevelsData::GetAllLevels()) {
        if (level->PreGeneratedMathStrings().empty()) {
            levels.push_back(level.get());
        }
    }
    for (auto _ : state) {
        const long long before = liveAllocations.load();
        const long long residentBefore = ResidentKiB();
        for (int i = 0; i < 1000000; ++i) {
            benchmark::DoNotOptimize(MathGenerator::GetMathStrings(*levels[i % levels.size()]));
        }
        state.counters["liveAllocationsLeft"] =
            static_cast<double>(liveAllocations.load() - before);
        state.counters["residentGrowthKiB"] = static_cast<double>(ResidentKiB() - residentBefore);
    }
}

const bool registered = [] {
    for (const auto& level : LevelsData::GetAllLevels()) {
        benchmark::RegisterBenchmark(("GetMathStrings/" + level->levelId).c_str(),
                                     BM_GetMathStrings, level.get());
    }
    benchmark::RegisterBenchmark("HeapAcrossAMillionCalls", BM_HeapAcrossAMillionCalls)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
