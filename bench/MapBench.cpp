// Frame cost of the level map with every level open: 36 nodes, every globe cycling (up to three
// sets of symbols per node), measured as CPU time of the engine's frame (update, tasks, delayed
// calls, destruction), without drawing and with drawing by our rasteriser at 540x960 headless.
// Reports wall time, thread and process CPU per frame (over drawn frames and all) and the
// symbols alive; target for a drawn frame: median at most 33 times a frame copy (scripts/bench
// checks it against BM_FrameCopy of the same run).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include "BenchSupport.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/GameSprites.h"
#include "content/MapScene.h"
#include "game/LevelDef.h"
#include "game/LevelsData.h"
#include "game/UserData.h"
#include "levels/map/OrbitAround.h"
#include "platform/Host.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/physics/Physics2D.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/UiSystem.h"

namespace {

void MapFrames(benchmark::State& state, bool draw) {
    platform::SetLogSink([](platform::LogLevel, std::string_view) {});
    BenchDir dir;
    platform::PlayerPrefs::Open(dir.Path());
    for (const auto& level : sumcross::LevelsData::GetAllLevels()) {
        sumcross::UserData::SetCurrentLevel(level->levelId);
        sumcross::UserData::SetLevelWins(level->winsRequired);
    }
    sumcross::UserData::SetCurrentLevel("+1");
    platform::Screen::Set(540, 960);
    sumcross::content::RegisterMapScene();
    platform::SceneManager::LoadSceneNow("LevelsMap");

    platform::Engine engine;
    platform::Physics2DSystem physics;
    platform::UiSystem ui;
    engine.SetPhysics(&physics);
    engine.SetPointerCapture(&ui);
    std::unique_ptr<platform::Host> host;
    if (draw) {
        host = platform::Host::Create({.headless = true,
                                       .size = {540, 960},
                                       .screenshotPath = {},
                                       .sprites = sumcross::content::GameSprites()})
                   .Take();
    }
    constexpr float FRAME = 1.0f / 60;
    auto frame = [&] {
        if (host) {
            host->RunFrame();
        } else {
            engine.RunFrame(FRAME, {});
        }
    };
    // Past the random start delays and the first fade-out, so every node cycles in full.
    for (int i = 0; i < 60 * 8; ++i) {
        frame();
    }

    FrameSamples samples;
    size_t mostSymbols = 0;
    int frames = 0;
    for (auto _ : state) {
        const int drawnBefore = host ? host->DrawnFrameCount() : 0;
        const FrameSamples::Mark start = FrameSamples::Now();
        frame();
        samples.Add(start, host && host->DrawnFrameCount() > drawnBefore);
        if (++frames % 30 == 0) {
            mostSymbols = std::max(mostSymbols, platform::SceneManager::ActiveScene()
                                                    .FindObjectsOfType<sumcross::OrbitAround>()
                                                    .size());
        }
    }
    samples.Report(state);
    state.counters["symbols_max"] = static_cast<double>(mostSymbols);

    host.reset();
    platform::SceneManager::Reset();
    platform::Physics2D::Reset();
    platform::PlayerPrefs::Close();
    platform::SetLogSink({});
}
void BM_MapFrameAllLevelsOpen(benchmark::State& state) {
    MapFrames(state, false);
}
void BM_MapFrameAllLevelsOpenDrawn(benchmark::State& state) {
    MapFrames(state, true);
}
// 20 s of map time: several full cycles of every globe.
BENCHMARK(BM_MapFrameAllLevelsOpen)->Iterations(1200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapFrameAllLevelsOpenDrawn)->Iterations(1200)->Unit(benchmark::kMillisecond);

}  // namespace
