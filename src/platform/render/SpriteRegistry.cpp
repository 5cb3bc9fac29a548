#include "platform/render/SpriteRegistry.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/internal/Canvas.h"
#include "platform/render/internal/SpriteArt.h"
#include "platform/render/internal/SpriteAtlasCache.h"

namespace platform {

namespace {

// Sprite recipes. Units: the body spans [-0.5, 0.5] on both axes, y up.
struct Recipe {
    const char* name;
    float bodyPoints;  // body side in density-independent points
    glm::vec2 extentMin;
    glm::vec2 extentMax;
    float border;  // nine-slice corner, body units
    std::function<void(Canvas&)> draw;
};

using C = Canvas;
using glm::vec2;

constexpr Color WHITE{1, 1, 1, 1};
constexpr Color SHADOW{0, 0, 0, 1};
constexpr float TILE_RADIUS = 0.18f;
constexpr int PADDING = 2;  // transparent texels between atlas entries (linear filtering)

void DrawTileBody(Canvas& c) {
    // A grey lip along the bottom under a white face reads as a raised tile.
    c.Fill(
        [](vec2 p) {
            return C::RoundedBox(p, {0, 0}, {0.5f, 0.5f}, TILE_RADIUS);
        },
        {0.80f, 0.80f, 0.80f, 1});
    c.Fill(
        [](vec2 p) {
            return C::RoundedBox(p, {0, 0.025f}, {0.5f, 0.475f}, TILE_RADIUS - 0.01f);
        },
        {0.98f, 0.98f, 0.98f, 1});
}

float Speaker(vec2 p, float dx) {
    const vec2 a{-0.30f + dx, 0.11f}, b{-0.30f + dx, -0.11f}, tip{-0.02f + dx, 0.30f},
        tipLow{-0.02f + dx, -0.30f};
    const float box = C::RoundedBox(p, {-0.36f + dx, 0}, {0.08f, 0.11f}, 0.02f);
    const float cone =
        std::min(C::Triangle(p, a, tip, tipLow), C::Triangle(p, a, tipLow, b)) - 0.01f;
    return std::min(box, cone);
}

float Arc(vec2 p, vec2 centre, float radius, float halfWidth, float halfAngleRad) {
    const vec2 q = p - centre;
    const float wedge = std::abs(q.y) * std::cos(halfAngleRad) - q.x * std::sin(halfAngleRad);
    return std::max(C::Stroke(C::Circle(p, centre, radius), halfWidth), wedge);
}

float Cross(vec2 p, vec2 centre, float half, float halfWidth) {
    return std::min(
        C::Segment(p, centre + vec2{-half, -half}, centre + vec2{half, half}, halfWidth),
        C::Segment(p, centre + vec2{-half, half}, centre + vec2{half, -half}, halfWidth));
}

std::vector<Recipe> Recipes() {
    const vec2 square{-0.5f, -0.5f};
    const vec2 squareMax{0.5f, 0.5f};
    const vec2 icon{-0.52f, -0.52f};
    const vec2 iconMax{0.52f, 0.52f};
    auto fill = [](Canvas::Shape shape) { return [shape](Canvas& c) { c.Fill(shape, WHITE); }; };
    std::vector<Recipe> r;
    r.push_back({"tile", 96, {-0.62f, -0.74f}, {0.62f, 0.6f}, 0, [](Canvas& c) {
                     c.Fill(
                         [](vec2 p) {
                             return C::RoundedBox(p, {0, -0.07f}, {0.5f, 0.5f}, TILE_RADIUS);
                         },
                         SHADOW.WithAlpha(0.35f), 0.1f);
                     DrawTileBody(c);
                 }});
    r.push_back(
        {"tileLifted", 96, {-0.78f, -0.98f}, {0.78f, 0.7f}, 0, [](Canvas& c) {
             c.Fill(
                 [](vec2 p) {
                     return C::RoundedBox(p, {0, -0.16f}, {0.53f, 0.53f}, TILE_RADIUS + 0.03f);
                 },
                 SHADOW.WithAlpha(0.28f), 0.22f);
             DrawTileBody(c);
         }});
    // A tile in two layers, so a placed tile can lie flat and a loose one stand up: the face
    // alone (a white square with a slightly darker rim, for the tint), and its soft shadow.
    r.push_back({"tileFlat", 96, {-0.52f, -0.52f}, {0.52f, 0.52f}, 0, [](Canvas& c) {
                     const auto face = [](vec2 p) {
                         return C::RoundedBox(p, {0, 0}, {0.5f, 0.5f}, TILE_RADIUS);
                     };
                     c.Fill(face, {0.84f, 0.84f, 0.84f, 1});
                     c.Fill(
                         [](vec2 p) {
                             return C::RoundedBox(p, {0, 0}, {0.47f, 0.47f}, TILE_RADIUS - 0.03f);
                         },
                         {0.98f, 0.98f, 0.98f, 1});
                 }});
    r.push_back({"tileShadow", 96, {-0.66f, -0.8f}, {0.66f, 0.56f}, 0, [](Canvas& c) {
                     c.Fill(
                         [](vec2 p) {
                             return C::RoundedBox(p, {0, -0.1f}, {0.5f, 0.5f}, TILE_RADIUS);
                         },
                         SHADOW.WithAlpha(0.5f), 0.12f);
                 }});
    r.push_back({"cell", 96, icon, iconMax, 0, [](Canvas& c) {
                     auto box = [](vec2 p) {
                         return C::RoundedBox(p, {0, 0}, {0.475f, 0.475f}, TILE_RADIUS - 0.01f);
                     };
                     c.Fill(box, WHITE.WithAlpha(0.08f));
                     c.Fill([box](vec2 p) { return C::Stroke(box(p), 0.025f); },
                            WHITE.WithAlpha(0.35f));
                 }});
    r.push_back({"sphere", 96, icon, iconMax, 0, [](Canvas& c) {
                     c.Paint(
                         [](vec2 p) {
                             return C::Circle(p, {0, 0}, 0.5f);
                         },
                         [](vec2 p) {
                             // Lambert plus a small highlight, light from the top left.
                             const vec2 q = p / 0.5f;
                             const float z = std::sqrt(std::max(0.0f, 1.0f - glm::dot(q, q)));
                             const glm::vec3 n{q.x, q.y, z};
                             const glm::vec3 l = glm::normalize(glm::vec3{-0.45f, 0.6f, 0.66f});
                             const float diffuse = std::max(0.0f, glm::dot(n, l));
                             const float spec = std::pow(diffuse, 24.0f) * 0.35f;
                             const float v = std::min(1.0f, 0.42f + 0.55f * diffuse + spec);
                             return Color{v, v, v, 1};
                         });
                 }});
    r.push_back({"circle", 96, icon, iconMax, 0, fill([](vec2 p) {
                     return C::Circle(p, {0, 0}, 0.5f);
                 })});
    r.push_back({"square", 4, square, squareMax, 0, fill([](vec2) { return -1.0f; })});
    r.push_back(
        {"card", 64, {-0.7f, -0.78f}, {0.7f, 0.66f}, 0.22f, [](Canvas& c) {
             c.Fill(
                 [](vec2 p) {
                     return C::RoundedBox(p, {0, -0.05f}, {0.5f, 0.5f}, 0.18f);
                 },
                 SHADOW.WithAlpha(0.3f), 0.14f);
             c.Fill([](vec2 p) { return C::RoundedBox(p, {0, 0}, {0.5f, 0.5f}, 0.18f); }, WHITE);
         }});
    r.push_back({"button", 64, icon, iconMax, 0.32f, fill([](vec2 p) {
                     return C::RoundedBox(p, {0, 0}, {0.5f, 0.5f}, 0.3f);
                 })});
    r.push_back({"buttonOutline", 64, icon, iconMax, 0.32f, fill([](vec2 p) {
                     return C::Stroke(C::RoundedBox(p, {0, 0}, {0.46f, 0.46f}, 0.26f), 0.04f);
                 })});
    for (const char* name : {"sliderTrack", "sliderFill"}) {
        r.push_back({name, 32, icon, iconMax, 0.5f, fill([](vec2 p) {
                         return C::RoundedBox(p, {0, 0}, {0.5f, 0.5f}, 0.5f);
                     })});
    }
    r.push_back({"sliderKnob", 48, {-0.68f, -0.78f}, {0.68f, 0.62f}, 0, [](Canvas& c) {
                     c.Fill(
                         [](vec2 p) {
                             return C::Circle(p, {0, -0.06f}, 0.5f);
                         },
                         SHADOW.WithAlpha(0.3f), 0.14f);
                     c.Fill([](vec2 p) { return C::Circle(p, {0, 0}, 0.5f); }, WHITE);
                 }});
    r.push_back({"padlock", 64, icon, iconMax, 0, [](Canvas& c) {
                     c.Fill(
                         [](vec2 p) {
                             const float shackle = C::Stroke(
                                 C::RoundedBox(p, {0, 0.12f}, {0.2f, 0.26f}, 0.2f), 0.065f);
                             const float body = C::RoundedBox(p, {0, -0.2f}, {0.3f, 0.24f}, 0.07f);
                             return std::min(std::max(shackle, -0.05f - p.y), body);
                         },
                         WHITE);
                     c.Erase([](vec2 p) {
                         return std::min(C::Circle(p, {0, -0.15f}, 0.065f),
                                         C::Segment(p, {0, -0.15f}, {0, -0.3f}, 0.03f));
                     });
                 }});
    r.push_back({"tick", 64, icon, iconMax, 0, fill([](vec2 p) {
                     return std::min(C::Segment(p, {-0.3f, 0.02f}, {-0.1f, -0.2f}, 0.08f),
                                     C::Segment(p, {-0.1f, -0.2f}, {0.32f, 0.26f}, 0.08f));
                 })});
    r.push_back(
        {"bulb", 64, icon, iconMax, 0, [](Canvas& c) {
             c.Fill(
                 [](vec2 p) {
                     const float glass = C::Circle(p, {0, 0.12f}, 0.28f);
                     const float neck = C::RoundedBox(p, {0, -0.15f}, {0.13f, 0.08f}, 0.03f);
                     const float base = C::RoundedBox(p, {0, -0.33f}, {0.1f, 0.05f}, 0.04f);
                     return std::min({glass, neck, base});
                 },
                 WHITE);
             // A stripe across the neck reads as the screw base at small sizes.
             c.Erase([](vec2 p) { return C::Segment(p, {-0.2f, -0.15f}, {0.2f, -0.15f}, 0.018f); });
         }});
    r.push_back({"pause", 64, icon, iconMax, 0, fill([](vec2 p) {
                     return std::min(C::RoundedBox(p, {-0.15f, 0}, {0.08f, 0.3f}, 0.04f),
                                     C::RoundedBox(p, {0.15f, 0}, {0.08f, 0.3f}, 0.04f));
                 })});
    r.push_back({"soundOn", 64, icon, iconMax, 0, fill([](vec2 p) {
                     return std::min({Speaker(p, 0.0f), Arc(p, {0.0f, 0}, 0.18f, 0.04f, 0.85f),
                                      Arc(p, {0.0f, 0}, 0.34f, 0.04f, 0.85f)});
                 })});
    r.push_back({"soundOff", 64, icon, iconMax, 0, fill([](vec2 p) {
                     return std::min(Speaker(p, 0.0f), Cross(p, {0.24f, 0}, 0.12f, 0.045f));
                 })});
    r.push_back({"close", 64, icon, iconMax, 0, fill([](vec2 p) {
                     return Cross(p, {0, 0}, 0.28f, 0.08f);
                 })});
    r.push_back({"play", 64, icon, iconMax, 0, fill([](vec2 p) {
                     return C::Triangle(p, {-0.2f, 0.3f}, {-0.2f, -0.3f}, {0.32f, 0}) - 0.05f;
                 })});
    // Marks over a tile or cell: a rounded outline (selection, keyboard cursor, wrong
    // equation) and a tick badge (true equation) that reads without colour.
    r.push_back(
        {"ring", 96, icon, iconMax, 0, fill([](vec2 p) {
             return C::Stroke(C::RoundedBox(p, {0, 0}, {0.47f, 0.47f}, TILE_RADIUS), 0.035f);
         })});
    r.push_back({"badge", 64, icon, iconMax, 0, [](Canvas& c) {
                     c.Fill([](vec2 p) { return C::Circle(p, {0, 0}, 0.5f); }, WHITE);
                     c.Erase([](vec2 p) {
                         return std::min(C::Segment(p, {-0.24f, 0.0f}, {-0.07f, -0.18f}, 0.085f),
                                         C::Segment(p, {-0.07f, -0.18f}, {0.26f, 0.2f}, 0.085f));
                     });
                 }});
    r.push_back(
        {"undo", 64, icon, iconMax, 0, fill([](vec2 p) {
             const float bow = Arc(p, {0.04f, -0.06f}, 0.22f, 0.05f, 1.9f);
             const float head = C::Triangle(p, {-0.34f, 0.1f}, {-0.08f, 0.26f}, {-0.1f, -0.02f});
             return std::min(bow, head);
         })});
    r.push_back({"sun", 64, icon, iconMax, 0, fill([](vec2 p) {
                     float d = C::Circle(p, {0, 0}, 0.17f);
                     for (int k = 0; k < 8; ++k) {
                         const float a = 0.785398f * static_cast<float>(k);
                         const vec2 dir{std::cos(a), std::sin(a)};
                         d = std::min(d, C::Segment(p, dir * 0.27f, dir * 0.38f, 0.04f));
                     }
                     return d;
                 })});
    r.push_back(
        {"moon", 64, icon, iconMax, 0, fill([](vec2 p) {
             return std::max(C::Circle(p, {0, 0}, 0.32f), -C::Circle(p, {0.17f, 0.12f}, 0.26f));
         })});
    return r;
}

struct Drawn {
    const Recipe* recipe;
    int width, height;     // pixels
    glm::vec2 bodyCentre;  // canvas pixels
    int body;              // pixels across the body
    glm::vec2 extentMin, extentMax;
    int x = 0, row = 0;  // place in the atlas
};

int NextPowerOfTwo(int v) {
    int p = 1;
    while (p < v) {
        p *= 2;
    }
    return p;
}

}  // namespace

Result<SpriteRegistry> SpriteRegistry::Create(RenderDevice& device, float density,
                                              const std::filesystem::path& cacheFile) {
    const float d = density > 0.0f ? density : 1.0f;
    const std::vector<Recipe> recipes = Recipes();
    std::vector<Drawn> drawn;
    drawn.reserve(recipes.size());
    long long area = 0;
    int widest = 0;
    // Sizes and places first: they are all a kept atlas needs to be checked against.
    for (const Recipe& recipe : recipes) {
        const float bodyPx = std::clamp(std::round(recipe.bodyPoints * d), 4.0f, 512.0f);
        // Whole pixels on each side, so the extents below are exact for the image drawn.
        const int left = static_cast<int>(std::ceil((-0.5f - recipe.extentMin.x) * bodyPx));
        const int right = static_cast<int>(std::ceil((recipe.extentMax.x - 0.5f) * bodyPx));
        const int bottom = static_cast<int>(std::ceil((-0.5f - recipe.extentMin.y) * bodyPx));
        const int top = static_cast<int>(std::ceil((recipe.extentMax.y - 0.5f) * bodyPx));
        const int body = static_cast<int>(bodyPx);
        Drawn entry{
            &recipe,
            left + body + right,
            bottom + body + top,
            {left + 0.5f * body, bottom + 0.5f * body},
            body,
            {-0.5f - static_cast<float>(left) / body, -0.5f - static_cast<float>(bottom) / body},
            {0.5f + static_cast<float>(right) / body, 0.5f + static_cast<float>(top) / body}};
        area += static_cast<long long>(entry.width + PADDING) * (entry.height + PADDING);
        widest = std::max(widest, entry.width + 2 * PADDING);
        drawn.push_back(entry);
    }

    // Shelf packing, tallest first.
    const int atlasWidth = NextPowerOfTwo(
        std::max(widest, static_cast<int>(std::sqrt(static_cast<double>(area) * 1.4))));
    std::vector<Drawn*> order;
    for (Drawn& e : drawn) {
        order.push_back(&e);
    }
    // Stable: sprites of one height keep the recipes' order, whatever the library's sort does,
    // so the places (and a kept atlas) stay the same from build to build.
    std::stable_sort(order.begin(), order.end(),
                     [](const Drawn* a, const Drawn* b) { return a->height > b->height; });
    int x = PADDING, row = PADDING, shelf = 0;
    for (Drawn* e : order) {
        if (x + e->width + PADDING > atlasWidth) {
            x = PADDING;
            row += shelf + PADDING;
            shelf = 0;
        }
        e->x = x;
        e->row = row;
        x += e->width + PADDING;
        shelf = std::max(shelf, e->height);
    }
    const int atlasHeight = NextPowerOfTwo(row + shelf + PADDING);

    auto registry = std::unique_ptr<SpriteRegistry>(new SpriteRegistry());
    const std::string key = "art " + std::string(SpriteArtHash()) + ", density " +
                            std::to_string(d) + ", " + std::to_string(drawn.size()) + " sprites";
    std::optional<Image> kept;
    if (!cacheFile.empty()) {
        kept = SpriteAtlasCache::Load(cacheFile, key, atlasWidth, atlasHeight);
    }
    if (kept) {
        registry->atlas_ = std::move(*kept);
        LogInfo("Sprites read: " + std::to_string(drawn.size()) + " in a " +
                std::to_string(atlasWidth) + "x" + std::to_string(atlasHeight) + " atlas from " +
                cacheFile.string());
    } else {
        registry->atlas_ = Image(atlasWidth, atlasHeight);
        for (const Drawn& e : drawn) {
            Canvas canvas(e.width, e.height, e.bodyCentre, static_cast<float>(e.body));
            e.recipe->draw(canvas);
            const Image image = canvas.ToImage();
            for (int r = 0; r < image.height(); ++r) {
                std::copy_n(
                    image.data() + static_cast<size_t>(r) * image.width(), image.width(),
                    registry->atlas_.data() + static_cast<size_t>(e.row + r) * atlasWidth + e.x);
            }
        }
        LogInfo("Sprites drawn: " + std::to_string(drawn.size()) + " in a " +
                std::to_string(atlasWidth) + "x" + std::to_string(atlasHeight) + " atlas");
        if (!cacheFile.empty()) {
            if (const Status saved = SpriteAtlasCache::Save(cacheFile, key, registry->atlas_);
                !saved) {
                LogWarning("Sprites not kept for the next start: " + saved.message());
            }
        }
    }
    registry->texture_ = device.CreateTexture(registry->atlas_);
    if (!registry->texture_.valid()) {
        return Result<SpriteRegistry>::Error("Cannot upload the sprite atlas");
    }
    for (const Drawn& e : drawn) {
        Sprite s;
        s.texture = registry->texture_;
        const float inset = std::string_view(e.recipe->name) == "square" ? 1.0f : 0.0f;
        s.uvMin = {(e.x + inset) / atlasWidth, (e.row + inset) / static_cast<float>(atlasHeight)};
        s.uvMax = {(e.x + e.width - inset) / atlasWidth,
                   (e.row + e.height - inset) / static_cast<float>(atlasHeight)};
        s.aspect = 1.0f;
        s.extentMin = inset > 0.0f ? glm::vec2{-0.5f} : e.extentMin;
        s.extentMax = inset > 0.0f ? glm::vec2{0.5f} : e.extentMax;
        s.border = e.recipe->border;
        registry->sprites_.emplace(e.recipe->name, s);
    }
    return Result<SpriteRegistry>(std::move(registry));
}

const Sprite* SpriteRegistry::Find(std::string_view name) const {
    auto it = sprites_.find(name);
    if (it == sprites_.end()) {
        LogWarning("Unknown sprite: " + std::string(name));
        return nullptr;
    }
    return &it->second;
}

std::vector<std::string> SpriteRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, sprite] : sprites_) {
        names.push_back(name);
    }
    return names;
}

}  // namespace platform
