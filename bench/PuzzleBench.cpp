// The puzzle scene's costs: LoadMath (the board builder alone, with the store in memory: not
// level entry, which LevelEntryBench measures), and whole frames (input, physics, updates with
// the win check, tasks, and drawing by our rasteriser at 540x960 headless) while the autoplayer
// solves "+#+" and "+++1". Frames report wall time, thread CPU and process CPU, over the frames
// that drew and over all; target for a drawn "+#+" frame: a median of at most 4 times a frame
// copy (scripts/bench checks it against BM_FrameCopy of the same run).
#include <benchmark/benchmark.h>

#include <time.h>
#include "BenchSupport.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "autoplay/Autoplay.h"
#include "board/MathLoader.h"
#include "content/Content.h"
#include "content/GameSprites.h"
#include "game/LevelDef.h"
#include "game/LevelManager.h"
#include "game/LevelsData.h"
#include "game/UserData.h"
#include "platform/Host.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SceneRenderer.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/UiSystem.h"

namespace {

using sumcross::LevelDef;
using sumcross::LevelsData;

void FreshEngine() {
    platform::SceneManager::Reset();
    platform::ObjectTemplates::Clear();
    platform::Physics2D::Reset();
    platform::Time::Reset();
    platform::Screen::Set(540, 960, 1);
    sumcross::content::RegisterAll();
    platform::SceneManager::RegisterScene("LevelsMap",
                                          [](platform::Scene& s) { s.CreateObject("Map"); });
}

// The builder in the real puzzle scene (HUD included) with an empty canvas, as on entering the
// scene; the store is in memory, so the figure is the build, not the disk's flush.
void BM_LoadMath(benchmark::State& state) {
    const LevelDef& level = *LevelsData::GetAllLevels()[static_cast<size_t>(state.range(0))];
    FreshEngine();
    platform::PlayerPrefs::OpenInMemory();
    sumcross::UserData::SetCurrentLevel(level.levelId);
    sumcross::LevelManager::currentLevel = &level;
    platform::SceneManager::LoadSceneNow("EmptySimple");
    platform::Physics2DSystem physics;
    platform::Scene& scene = platform::SceneManager::ActiveScene();
    platform::SceneObject* canvas = scene.Find("MathCanvas");
    for (auto _ : state) {
        state.PauseTiming();
        // As on entering the scene: an empty canvas and a settled physics world.
        for (platform::SceneObject* child : canvas->Children()) {
            scene.DestroyImmediate(child);
        }
        physics.Step(scene, platform::Time::FixedDeltaTime);
        scene.FlushDestroyed();
        sumcross::UserData::SetGameSave(std::nullopt);
        state.ResumeTiming();
        benchmark::DoNotOptimize(sumcross::MathLoader::LoadMath(level));
    }
    state.SetLabel(level.levelId);
    platform::PlayerPrefs::Close();
    platform::SceneManager::Reset();
}
BENCHMARK(BM_LoadMath)->DenseRange(0, 35)->Unit(benchmark::kMicrosecond);

// Whole frames of the puzzle scene at 60 frames per second, the autoplayer at the pointer.
void BM_AutoplayFrame(benchmark::State& state) {
    const char* id = state.range(0) == 0 ? "+#+" : "+++1";
    // 1: drawn, only where frames change; 2: drawn whole every frame, to compare.
    const bool draw = state.range(1) != 0;
    const bool damageRedraw = state.range(1) == 1;
    const LevelDef& level = *LevelsData::GetLevelById(id);
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("sumcross-bench-frames-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    FreshEngine();
    platform::PlayerPrefs::Open(dir);
    platform::Physics2DSystem physics;
    platform::UiSystem ui;
    platform::Engine engine;
    engine.SetPhysics(&physics);
    engine.SetPointerCapture(&ui);
    sumcross::Autoplay autoplay;
    std::unique_ptr<platform::Host> host;
    if (draw) {
        host = platform::Host::Create({.headless = true,
                                       .size = {540, 960},
                                       .screenshotPath = {},
                                       .sprites = sumcross::content::GameSprites()})
                   .Take();
        host->SetInputFilter([&](const platform::InputFrame&) { return autoplay.Next({}); });
        host->renderer().SetDamageRedraw(damageRedraw);
    }
    sumcross::LevelManager::LoadLevel(level);
    engine.RunFrame(1.0f / 60, {});

    FrameSamples samples;
    constexpr int FRAMES = 6000;
    for (auto _ : state) {
        for (int i = 0; i < FRAMES; ++i) {
            if (host) {
                const int drawnBefore = host->DrawnFrameCount();
                const FrameSamples::Mark start = FrameSamples::Now();
                host->RunFrame();
                samples.Add(start, host->DrawnFrameCount() > drawnBefore);
                continue;
            }
            const platform::InputFrame input = autoplay.Next({});
            const FrameSamples::Mark start = FrameSamples::Now();
            engine.RunFrame(1.0f / 60, input);
            samples.Add(start, false);
        }
    }
    samples.Report(state);
    state.counters["boards_won"] = autoplay.PlayAgainPresses();
    state.SetLabel(std::string(id) + (!draw ? "" : damageRedraw ? " drawn" : " drawn whole"));
    host.reset();
    platform::PlayerPrefs::Close();
    platform::SceneManager::Reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}
BENCHMARK(BM_AutoplayFrame)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 2})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
