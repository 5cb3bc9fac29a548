// Level entry as the player meets it: on the level map, with the real progress store on disk
// (under $SUMCROSS_BENCH_DIR), the frame in which the level is started, from the start of that
// frame (where the tap's handler runs) to the end of the first drawn frame of the puzzle scene:
// the store's writes, the scene switch, the board's build and its drawing. Fifteen entries of
// every level of the catalogue: the first makes a new board and stores it, the others build the
// stored one. Target: a median of at most 33 times a frame copy (BM_FrameCopy, 2 ms where the
// copy takes 0.06 ms) for every level; scripts/bench judges it against the copy of the same run
// and shows the slowest single entry beside it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchSupport.h"
#include "content/Content.h"
#include "content/GameSprites.h"
#include "game/LevelDef.h"
#include "game/LevelManager.h"
#include "game/LevelsData.h"
#include "platform/Host.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics2D.h"
#include "platform/store/PlayerPrefs.h"

namespace {

using sumcross::LevelDef;

void BM_LevelEntry(benchmark::State& state, const LevelDef* level) {
    platform::SetLogSink([](platform::LogLevel, std::string_view) {});
    BenchDir dir;
    platform::SceneManager::Reset();
    platform::ObjectTemplates::Clear();
    platform::Physics2D::Reset();
    platform::Time::Reset();
    platform::PlayerPrefs::Open(dir.Path());
    sumcross::content::RegisterAll();
    auto host = platform::Host::Create({.headless = true,
                                        .size = {540, 960},
                                        .screenshotPath = {},
                                        .sprites = sumcross::content::GameSprites()})
                    .Take();
    bool tap = false;
    host->SetInputFilter([&](const platform::InputFrame& real) {
        if (tap) {
            tap = false;
            sumcross::LevelManager::LoadLevel(*level);
        }
        return real;
    });

    FrameSamples samples;
    for (auto _ : state) {
        platform::SceneManager::LoadScene("LevelsMap");
        for (int i = 0; i < 3; ++i) {
            host->RunFrame();
        }
        tap = true;
        const int drawnBefore = host->DrawnFrameCount();
        const FrameSamples::Mark start = FrameSamples::Now();
        host->RunFrame();
        const bool drawn = host->DrawnFrameCount() > drawnBefore;
        samples.Add(start, drawn);
        state.SetIterationTime(WallSeconds() - start.wall);
        if (!drawn || platform::SceneManager::ActiveScene().Name() != "EmptySimple") {
            state.SkipWithError("the level's first frame was not drawn");
            break;
        }
    }
    samples.Report(state);
    state.SetLabel(level->levelId);
    host.reset();
    platform::PlayerPrefs::Close();
    platform::SceneManager::Reset();
    platform::SetLogSink({});
}

const bool registered = [] {
    for (const auto& level : sumcross::LevelsData::GetAllLevels()) {
        benchmark::RegisterBenchmark(("LevelEntry/" + level->levelId).c_str(), BM_LevelEntry,
                                     level.get())
            ->Iterations(15)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
