// A whole headless frame of a busy scene at 540x960 through the engine and the scene renderer:
// 300 tiles (sprite with a one-character text child) and 1,700 more one-character texts. The
// off-screen variant moves the camera away so the rasteriser has (almost) nothing to fill: what
// is left is the scene walk, sorting, layout look-ups, quad building and SDL's submission.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>

#include "content/GameSprites.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SpriteRegistry.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/UiSystem.h"

namespace {

using namespace platform;

// Fills the active scene with tiles, their child texts and loose texts, then times the engine
// running that scene through a renderer bound to a headless device. The scene, clock and screen
// size are process-wide state, so the set-up resets or sets them before creating objects, and the
// scene is reset again at the end. Both benchmarks share the same objects and differ only in where
// the camera stands. One untimed frame runs first to provide the baseline for the glyph counter.
constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;
constexpr int TEXTS = 2000;
constexpr int SPRITES = 300;

struct Bench {
    std::unique_ptr<RenderDevice> device;
    std::unique_ptr<SpriteRegistry> sprites;
    std::unique_ptr<FontAtlas> font;
    // Holds plain pointers to the sprites and the font, so it is declared after them and destroyed
    // before them. The engine, which points to this renderer, comes later still for the same
    // reason.
    std::unique_ptr<SceneRenderer> renderer;
    Engine engine;
    // Not owned here: it belongs to the camera object in the scene, and stays null when set-up
    // stops early.
    Camera* camera = nullptr;

    Bench() {
        SceneManager::Reset();
        Time::Reset();
        Screen::Set(WIDTH, HEIGHT, 1);
        device = RenderDevice::CreateHeadless(WIDTH, HEIGHT).Take();
        // Everything below needs a device. Returning here leaves the sprites and font null too,
        // which RunFrames tests before it uses the camera or runs a frame.
        if (!device) {
            return;
        }
        sprites = SpriteRegistry::Create(*device, 1, sumcross::content::GameSprites()).Take();
        font = FontAtlas::Create(*device).Take();
        renderer = std::make_unique<SceneRenderer>(*device, sprites.get(), font.get(),
                                                   &UiSystem::BuildDrawList);
        engine.SetRenderer(renderer.get());

        Scene& scene = SceneManager::ActiveScene();
        SceneObject* eye = scene.CreateObject("Main Camera");
        eye->SetTag("MainCamera");
        eye->SetLocalPosition({0, 0, -10});
        camera = eye->AddComponent<Camera>();
        camera->orthographicSize = 8;  // 16 units high, 9 wide

        static const std::array<const char*, 16> chars = {"0", "1", "2", "3", "4", "5", "6", "7",
                                                          "8", "9", "+", "-", "×", "÷", "=", "?"};
        // A fixed scatter (no randomness): tiles on a loose grid, loose characters everywhere.
        SceneObject* board = scene.CreateObject("Board");
        for (int i = 0; i < SPRITES; ++i) {
            SceneObject* tile = scene.CreateObject("MathObject", board);
            // The grid is centred across the view: x runs from -4.2 to 4.2 and y from -7.5 to
            // 6.75. Tile 17 is column 2, row 1, at (-3.0, -6.75).
            tile->SetLocalPosition({-4.2f + (i % 15) * 0.6f, -7.5f + (i / 15) * 0.75f, 0});
            auto* sprite = tile->AddComponent<SpriteRenderer>();
            sprite->sprite = "tile";
            sprite->color = {0.8f, 0.49f, 0.16f, 1};
            sprite->size = {0.5f, 0.5f};
            // The text is a child of the tile and is given no position of its own, so it follows
            // the tile's transform.
            auto* text = scene.CreateObject("Text", tile)->AddComponent<TextMesh>();
            text->text = chars[i % chars.size()];
            text->characterSize = 0.4f;
            text->color = {0.15f, 0.1f, 0.05f, 1};
        }
        // Counting starts at 300 because the tiles already carry that many texts, which brings the
        // total to 2,000.
        for (int i = SPRITES; i < TEXTS; ++i) {
            SceneObject* o = scene.CreateObject("Symbol");
            // The remainders keep x within -4.4..4.39 and y within -7.8..7.79, inside the camera's
            // view. Symbol 300 lands at (1.0, -4.8). The depth cycles through 0, 1 and 2, so
            // creation order is not depth order.
            o->SetLocalPosition({-4.4f + (i * 37 % 880) * 0.01f, -7.8f + (i * 53 % 1560) * 0.01f,
                                 static_cast<float>(i % 3)});
            auto* text = o->AddComponent<TextMesh>();
            text->text = chars[i % chars.size()];
            text->characterSize = 0.3f;
            text->color = {1, 1, 1, 0.8f};
        }
    }
    // The body of a destructor runs before the members are destroyed, so the scene is reset while
    // the device, font and renderer still exist.
    ~Bench() { SceneManager::Reset(); }

    // The step is a fixed sixtieth of a second with empty input, so what the engine simulates does
    // not depend on how fast the frames really run.
    void Frame() {
        engine.RunFrame(1.0f / 60.0f, InputFrame{});
        device->Present();
    }
};

void RunFrames(benchmark::State& state, bool offScreen) {
    SetLogSink([](LogLevel, std::string_view) {});
    Bench bench;
    SetLogSink({});
    if (!bench.device || !bench.sprites || !bench.font) {
        state.SkipWithError("headless device, sprites or font missing");
        return;
    }
    if (offScreen) {
        // At x = 1000 the 9-unit-wide view covers about 995.5 to 1004.5, far from the content near
        // the origin. The move comes before the untimed frame, so that frame sees the same view as
        // the timed ones.
        bench.camera->Object().SetLocalPosition({1000, 0, -10});
    }
    bench.Frame();
    const int afterFirst = bench.font->rasterisations();
    for (auto _ : state) {
        bench.Frame();
    }
    state.counters["glyphsRasterisedAfterFirstFrame"] = bench.font->rasterisations() - afterFirst;
    state.counters["worldItems"] = bench.renderer->stats().worldItems;
    state.counters["quads"] = bench.renderer->stats().quads;
    state.counters["geometryCalls"] = bench.device->stats().geometryCalls;
}

void BM_SceneFrame_2000Texts300Sprites(benchmark::State& state) {
    RunFrames(state, false);
}
void BM_SceneFrame_OffScreen(benchmark::State& state) {
    RunFrames(state, true);
}

BENCHMARK(BM_SceneFrame_2000Texts300Sprites)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SceneFrame_OffScreen)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
