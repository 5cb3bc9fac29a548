// Cost of one durable preference write: SetInt + Flush, as the progress store does after a win.
// The store lives in a fresh directory under $SUMCROSS_BENCH_DIR (default: the system temporary
// directory); put it on the disk you care about, since fsync on tmpfs is free.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include "BenchSupport.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/UserData.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PreferenceStore.h"

namespace {

void BM_SetIntAndFlush(benchmark::State& state) {
    BenchDir dir;
    auto store = platform::PreferenceStore::Open(dir.Path());
    if (store->IsInMemory()) {
        state.SkipWithError("no writable bench directory");
        return;
    }
    std::int32_t wins = 0;
    for (auto _ : state) {
        store->SetInt("level.+ +1.wins", ++wins);
        benchmark::DoNotOptimize(store->Flush());
    }
}
BENCHMARK(BM_SetIntAndFlush)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_SetSaveAndFlush(benchmark::State& state) {
    BenchDir dir;
    auto store = platform::PreferenceStore::Open(dir.Path());
    if (store->IsInMemory()) {
        state.SkipWithError("no writable bench directory");
        return;
    }
    // Two boards in turn: SQLite skips the write of an unchanged value, which would measure
    // nothing.
    const std::string saves[] = {
        R"({"equationStrings":["12+34=46","1+2=3","13-6=7","5*6=30","9/3=3"]})",
        R"({"equationStrings":["11+35=46","2+1=3","14-6=8","5*7=35","8/4=2"]})"};
    std::size_t turn = 0;
    for (auto _ : state) {
        store->SetString("level.÷3.save", saves[turn++ % 2]);
        benchmark::DoNotOptimize(store->Flush());
    }
}
BENCHMARK(BM_SetSaveAndFlush)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_GetInt(benchmark::State& state) {
    BenchDir dir;
    auto onDisk = platform::PreferenceStore::Open(dir.Path());
    onDisk->SetInt("level.+1.wins", 3);
    for (auto _ : state) {
        benchmark::DoNotOptimize(onDisk->GetInt("level.+1.wins"));
    }
}
BENCHMARK(BM_GetInt)->Repetitions(5)->ReportAggregatesOnly(true);

// What a win costs the progress store: read the current level, write its wins, flush durably.
void BM_UserDataSetLevelWins(benchmark::State& state) {
    BenchDir dir;
    platform::PlayerPrefs::Open(dir.Path());
    sumcross::UserData::SetCurrentLevel("+ +1");
    std::int32_t wins = 0;
    for (auto _ : state) {
        sumcross::UserData::SetLevelWins(++wins);
    }
    platform::PlayerPrefs::Close();
}
BENCHMARK(BM_UserDataSetLevelWins)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
