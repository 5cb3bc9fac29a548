// Frame cost of the software renderer at 540x960 headless: 2,000 one-character text quads and
// 300 sprite quads per frame, with layout, and a check that no glyph is rasterised after the
// first frame.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "content/GameSprites.h"
#include "platform/core/Log.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SpriteRegistry.h"

namespace {

using namespace platform;

// Builds a fixed scene of sprite and text positions once, then draws it over and over through the
// render device. Each frame refills one shared quad list from the stored positions, hands the
// whole list to the device in a single call and presents it. The two benchmarks differ only in the
// order in which quads enter that list, so comparing their times shows what changing between
// sprite and text quads costs. An untimed frame must come before the timed loop, because the
// rasterisation count taken after it is the baseline for the reported counter.
constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;
constexpr int TEXTS = 2000;
constexpr int SPRITES = 300;

struct Scene {
    // Declared first so that it is destroyed last: the sprites and the font are created from this
    // device.
    std::unique_ptr<RenderDevice> device;
    std::unique_ptr<SpriteRegistry> sprites;
    std::unique_ptr<FontAtlas> font;
    std::vector<glm::vec2> spritePos, textPos;
    std::vector<std::string> texts;
    std::vector<QuadDraw> quads;

    Scene() {
        device = RenderDevice::CreateHeadless(WIDTH, HEIGHT).Take();
        sprites = SpriteRegistry::Create(*device, 1.0f, sumcross::content::GameSprites()).Take();
        font = FontAtlas::Create(*device).Take();
        // A fixed scatter (no randomness): tiles on a loose grid, characters over the screen.
        for (int i = 0; i < SPRITES; ++i) {
            // Fifteen tiles to a row, twenty rows: tile 17 is column 2, row 1, at (88, 84), and
            // the last one is at (496, 876), inside the frame.
            spritePos.push_back({20.0f + (i % 15) * 34.0f, 40.0f + (i / 15) * 44.0f});
        }
        static const std::array<const char*, 16> chars = {"0", "1", "2", "3", "4", "5", "6", "7",
                                                          "8", "9", "+", "-", "×", "÷", "=", "?"};
        for (int i = 0; i < TEXTS; ++i) {
            // The multipliers spread neighbours apart while the remainders keep x in 10..529 and y
            // in 10..949; text 20 lands at (230, 130).
            textPos.push_back({10.0f + (i * 37 % 520), 10.0f + (i * 53 % 940)});
            texts.push_back(chars[i % chars.size()]);
        }
        quads.reserve(SPRITES + TEXTS);
    }

    void AddSprite(const Sprite& sprite, glm::vec2 at, float size) {
        QuadDraw q;
        q.texture = sprite.texture;
        q.tint = {0.8f, 0.49f, 0.16f, 1.0f};
        const auto corners = sprite.LocalCorners({size, size});
        for (int k = 0; k < 4; ++k) {
            q.corners[k] = at + corners[k];
        }
        q.uvs = sprite.Uvs();
        quads.push_back(q);
    }

    // The layout is asked for again on every call, so its cost is part of the frame time. Glyph
    // boxes are relative to the text's origin and are shifted by `at`.
    void AddText(const std::string& text, glm::vec2 at, float size) {
        const TextLayout layout = font->Layout(text, size);
        for (const GlyphQuad& g : layout.glyphs) {
            quads.push_back(QuadDraw::Rect(font->texture(), at + g.min, at + g.max,
                                           {0.15f, 0.1f, 0.05f, 1.0f}, g.uvMin, g.uvMax));
        }
    }

    // interleave: each tile followed by its character (worst case for batching).
    void Frame(bool interleave) {
        device->ClearGradient({0.05f, 0.28f, 0.38f, 1}, {0.25f, 0.6f, 0.62f, 1});
        // Clearing keeps the capacity reserved in the constructor, so refilling the list need not
        // allocate.
        quads.clear();
        const Sprite& tile = *sprites->Find("tile");
        for (int i = 0; i < SPRITES; ++i) {
            AddSprite(tile, spritePos[i], 30.0f);
            if (interleave) {
                AddText(texts[i], spritePos[i], 22.0f);
            }
        }
        // When interleaving, the first 300 texts were already drawn on their tiles, so starting
        // after them keeps the total at 2,000 in both modes.
        for (int i = interleave ? SPRITES : 0; i < TEXTS; ++i) {
            AddText(texts[i], textPos[i], 16.0f);
        }
        device->DrawQuads(quads);
        device->Present();
    }
};

void RunFrames(benchmark::State& state, bool interleave) {
    SetLogSink([](LogLevel, std::string_view) {});
    Scene scene;
    SetLogSink({});
    if (!scene.device || !scene.sprites || !scene.font) {
        state.SkipWithError("headless device, sprites or font missing");
        return;
    }
    scene.Frame(interleave);
    const int afterFirst = scene.font->rasterisations();
    for (auto _ : state) {
        scene.Frame(interleave);
    }
    // Later frames ask for the same characters at the same sizes as the first, so anything above
    // zero means cached glyphs were not reused.
    state.counters["glyphsRasterisedAfterFirstFrame"] = scene.font->rasterisations() - afterFirst;
    state.counters["geometryCalls"] = scene.device->stats().geometryCalls;
    state.counters["quads"] = scene.device->stats().quads;
}

void BM_SoftwareFrame_SpritesThenText(benchmark::State& state) {
    RunFrames(state, false);
}
void BM_SoftwareFrame_Interleaved(benchmark::State& state) {
    RunFrames(state, true);
}

BENCHMARK(BM_SoftwareFrame_SpritesThenText)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SoftwareFrame_Interleaved)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
