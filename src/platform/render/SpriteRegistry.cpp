// The sprite atlas. The file in order:
//   packing helpers       units, padding, the place of a drawn sprite
//   widget looks          the engine's own recipes
//   the atlas             Drawing: sizes and shelf places, then a kept atlas read back or every
//                         recipe drawn (and kept), uploaded, and the sprites named; Create
//   lookups               Find, Names
#include "platform/render/SpriteRegistry.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/Canvas.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/internal/SpriteArt.h"
#include "platform/render/internal/SpriteAtlasCache.h"

namespace platform {

namespace {

// ---- packing helpers ----------------------------------------------------------------------------

using Recipe = SpriteRecipe;
using C = Canvas;
using glm::vec2;

constexpr Color WHITE{1, 1, 1, 1};
constexpr Color SHADOW{0, 0, 0, 1};
constexpr int PADDING = 2;  // transparent texels between atlas entries (linear filtering)

// One recipe's pixel layout. Begin fills it, DrawNext reads the canvas size and place from it, and
// Finish turns it into texture coordinates.
struct Drawn {
    const Recipe* recipe;
    int width, height;     // pixels
    glm::vec2 bodyCentre;  // canvas pixels
    int body;              // pixels across the body
    glm::vec2 extentMin, extentMax;
    int x = 0, row = 0;  // place in the atlas
};

// Returns v itself when it is already a power of two (512 gives 512, 300 gives 512), and 1 for
// anything below 2.
int NextPowerOfTwo(int v) {
    int p = 1;
    while (p < v) {
        p *= 2;
    }
    return p;
}

}  // namespace

// ---- widget looks -------------------------------------------------------------------------------

std::vector<SpriteRecipe> SpriteRegistry::WidgetRecipes() {
    const vec2 square{-0.5f, -0.5f};
    const vec2 squareMax{0.5f, 0.5f};
    const vec2 icon{-0.52f, -0.52f};
    const vec2 iconMax{0.52f, 0.52f};
    // The shape is captured by value because the returned function outlives this call inside the
    // recipe.
    auto fill = [](Canvas::Shape shape) { return [shape](Canvas& c) { c.Fill(shape, WHITE); }; };
    std::vector<Recipe> r;
    r.push_back({"circle", 96, icon, iconMax, 0, fill([](vec2 p) {
                     return C::Circle(p, {0, 0}, 0.5f);
                 })});
    // A constant negative distance puts every pixel inside the shape, so the whole picture is
    // solid.
    r.push_back({"square", 4, square, squareMax, 0, fill([](vec2) { return -1.0f; })});
    // The border of 0.22 is larger than the corner radius of 0.18, so the stretched slices hold
    // only straight edges of the body. The extents reach 0.28 below the body but 0.16 above it, as
    // the shadow is shifted down.
    r.push_back(
        {"card", 64, {-0.7f, -0.78f}, {0.7f, 0.66f}, 0.22f, [](Canvas& c) {
             // The shadow goes first so that the white body covers its middle.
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
                     // 0.46 plus the stroke's 0.04 makes the 0.5 half size of "button", and 0.26
                     // plus 0.04 its 0.3 radius.
                     return C::Stroke(C::RoundedBox(p, {0, 0}, {0.46f, 0.46f}, 0.26f), 0.04f);
                 })});
    // A border of 0.5 leaves no middle in the body: both inner edges fall on its centre line, and
    // a long track stretches that one line between two round ends.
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
    return r;
}

// ---- the atlas ----------------------------------------------------------------------------------

struct SpriteRegistry::Drawing::State {
    RenderDevice* device = nullptr;
    // Must not grow or shrink once `drawn` is filled, as each Drawn points at its recipe in here.
    std::vector<Recipe> recipes;
    std::vector<Drawn> drawn;
    int atlasWidth = 0, atlasHeight = 0;
    std::string key;
    std::filesystem::path cacheFile;
    std::unique_ptr<SpriteRegistry> registry;
    std::size_t next = 0;  // the next sprite to draw
    // Set when the atlas came from the cache file; Finish then neither logs a drawing nor saves
    // the atlas again.
    bool readBack = false;
};

SpriteRegistry::Drawing::Drawing(std::unique_ptr<State> state) : state_(std::move(state)) {}
// The moves and the destructor are defaulted here because State is incomplete in the header and
// the unique_ptr needs the full type to delete it. A move hands over the State itself, so pointers
// into its vectors stay valid.
SpriteRegistry::Drawing::Drawing(Drawing&&) noexcept = default;
SpriteRegistry::Drawing& SpriteRegistry::Drawing::operator=(Drawing&&) noexcept = default;
SpriteRegistry::Drawing::~Drawing() = default;

SpriteRegistry::Drawing SpriteRegistry::Drawing::Begin(RenderDevice& device, float density,
                                                       std::span<const SpriteRecipe> extra,
                                                       const std::filesystem::path& cacheFile) {
    auto state = std::make_unique<State>();
    state->device = &device;
    state->cacheFile = cacheFile;
    // Zero, negative and NaN densities all fail the comparison and count as 1.
    const float d = density > 0.0f ? density : 1.0f;
    std::vector<Recipe>& recipes = state->recipes;
    recipes = WidgetRecipes();
    for (const SpriteRecipe& recipe : extra) {
        // An earlier recipe of the same name is erased and the new one goes to the end, so names
        // stay unique. Finish relies on that: its emplace would keep the first of two duplicates.
        // The string_view makes this compare text rather than pointers.
        std::erase_if(recipes,
                      [&](const Recipe& r) { return std::string_view(r.name) == recipe.name; });
        recipes.push_back(recipe);
    }
    std::vector<Drawn>& drawn = state->drawn;
    drawn.reserve(recipes.size());
    long long area = 0;
    int widest = 0;
    // Sizes and places first: they are all a kept atlas needs to be checked against.
    for (const Recipe& recipe : recipes) {
        // At least 4 pixels, so that "square" still has an interior after Finish takes one texel
        // off each side, and at most 512.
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
        // Each entry is counted with its padding, in 64 bits so the sum over many large sprites
        // does not overflow an int.
        area += static_cast<long long>(entry.width + PADDING) * (entry.height + PADDING);
        // With padding on both sides, the widest sprite fits on a shelf of its own, so an entry
        // moved to a new shelf below has room there.
        widest = std::max(widest, entry.width + 2 * PADDING);
        drawn.push_back(entry);
    }

    // Shelf packing, tallest first.
    const int atlasWidth = NextPowerOfTwo(
        std::max(widest, static_cast<int>(std::sqrt(static_cast<double>(area) * 1.4))));
    // Sorting pointers leaves `drawn` in recipe order. They stay valid because nothing is added to
    // `drawn` from here on.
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
        // The shelf is full: start the next one below it. As entries come tallest first, the first
        // on a shelf sets its height.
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
    // As tall as the shelves need, not the next power of two: half of that would be empty rows
    // that every start reads from the cache and pages in (textures of any height are fine for
    // SDL's renderers, WebGL included, as they neither repeat nor mipmap).
    const int atlasHeight = row + shelf + PADDING;

    state->atlasWidth = atlasWidth;
    state->atlasHeight = atlasHeight;
    state->registry = std::unique_ptr<SpriteRegistry>(new SpriteRegistry());
    // A kept atlas has no record of places here, only pixels, so the key and the two sizes must
    // tell whether it matches the layout just computed. The key uses d, the density after the
    // fallback to 1.
    state->key = "art " + std::string(SpriteArtHash()) + ", density " + std::to_string(d) + ", " +
                 std::to_string(drawn.size()) + " sprites";
    std::optional<Image> kept;
    if (!cacheFile.empty()) {
        kept = SpriteAtlasCache::Load(cacheFile, state->key, atlasWidth, atlasHeight);
    }
    if (kept) {
        state->registry->atlas_ = std::move(*kept);
        state->readBack = true;
        // Marks every sprite as drawn, so DrawNext does nothing and returns false from its first
        // call.
        state->next = drawn.size();
        LogInfo("Sprites read: " + std::to_string(drawn.size()) + " in a " +
                std::to_string(atlasWidth) + "x" + std::to_string(atlasHeight) + " atlas from " +
                cacheFile.string());
    } else {
        state->registry->atlas_ = Image(atlasWidth, atlasHeight);
    }
    return Drawing(std::move(state));
}

// Draws at most one sprite into its place in the atlas. The result is worked out after drawing, so
// false comes with the last sprite rather than one call later: three sprites give true, true,
// false.
bool SpriteRegistry::Drawing::DrawNext() {
    State& s = *state_;
    if (s.next < s.drawn.size()) {
        const Drawn& e = s.drawn[s.next++];
        // The canvas is exactly the size of the sprite's place, with the body centred off the
        // middle when the reach differs between sides.
        Canvas canvas(e.width, e.height, e.bodyCentre, static_cast<float>(e.body));
        e.recipe->draw(canvas);
        const Image image = canvas.ToImage();
        for (int r = 0; r < image.height(); ++r) {
            // Copied row by row because the strides differ: a source row is the sprite's width, a
            // target row the whole atlas's.
            std::copy_n(
                image.data() + static_cast<size_t>(r) * image.width(), image.width(),
                s.registry->atlas_.data() + static_cast<size_t>(e.row + r) * s.atlasWidth + e.x);
        }
    }
    return s.next < s.drawn.size();
}

// Call it once: it gives the pixels to the device and the registry to the result, leaving this
// Drawing without either.
Result<SpriteRegistry> SpriteRegistry::Drawing::Finish() {
    while (DrawNext()) {
    }
    State& s = *state_;
    std::unique_ptr<SpriteRegistry>& registry = s.registry;
    const std::vector<Drawn>& drawn = s.drawn;
    const int atlasWidth = s.atlasWidth;
    const int atlasHeight = s.atlasHeight;
    if (!s.readBack) {
        LogInfo("Sprites drawn: " + std::to_string(drawn.size()) + " in a " +
                std::to_string(atlasWidth) + "x" + std::to_string(atlasHeight) + " atlas");
        if (!s.cacheFile.empty()) {
            // Saving has to come before CreateTexture below, which takes the pixels out of atlas_.
            // A failure only costs a redraw at the next start, so it is logged and the work goes
            // on.
            if (const Status saved = SpriteAtlasCache::Save(s.cacheFile, s.key, registry->atlas_);
                !saved) {
                LogWarning("Sprites not kept for the next start: " + saved.message());
            }
        }
    }
    // Our rasteriser keeps the atlas itself rather than a copy of it (2 MB less to copy at start).
    registry->device_ = s.device;
    registry->texture_ = s.device->CreateTexture(std::move(registry->atlas_));
    if (!registry->texture_.valid()) {
        return Result<SpriteRegistry>::Error("Cannot upload the sprite atlas");
    }
    for (const Drawn& e : drawn) {
        // Hides the state `s` inside the loop, which therefore uses the registry and atlas sizes
        // through the names bound above.
        Sprite s;
        s.texture = registry->texture_;
        // "square" is sampled one texel inside its edges, so linear filtering does not blend in
        // the transparent padding and fills keep hard edges. Placed at x = 2 with a width of 4 in
        // a 512 atlas, it spans u from 3/512 to 5/512.
        const float inset = std::string_view(e.recipe->name) == "square" ? 1.0f : 0.0f;
        s.uvMin = {(e.x + inset) / atlasWidth, (e.row + inset) / static_cast<float>(atlasHeight)};
        s.uvMax = {(e.x + e.width - inset) / atlasWidth,
                   (e.row + e.height - inset) / static_cast<float>(atlasHeight)};
        s.aspect = 1.0f;
        // The inset rectangle stands for the exact body, so it gets the plain half-unit extents.
        s.extentMin = inset > 0.0f ? glm::vec2{-0.5f} : e.extentMin;
        s.extentMax = inset > 0.0f ? glm::vec2{0.5f} : e.extentMax;
        s.border = e.recipe->border;
        registry->sprites_.emplace(e.recipe->name, s);
    }
    return Result<SpriteRegistry>(std::move(registry));
}

Result<SpriteRegistry> SpriteRegistry::Create(RenderDevice& device, float density,
                                              std::span<const SpriteRecipe> extra,
                                              const std::filesystem::path& cacheFile) {
    return Drawing::Begin(device, density, extra, cacheFile).Finish();
}

// ---- lookups ------------------------------------------------------------------------------------

const Sprite* SpriteRegistry::Find(std::string_view name) const {
    // The map's std::less<> compares with a string_view directly, without building a std::string.
    // The returned pointer lives as long as the registry.
    auto it = sprites_.find(name);
    if (it == sprites_.end()) {
        LogWarning("Unknown sprite: " + std::string(name));
        return nullptr;
    }
    return &it->second;
}

std::vector<std::string> SpriteRegistry::Names() const {
    std::vector<std::string> names;
    // The map iterates in key order, which is what sorts the result.
    for (const auto& [name, sprite] : sprites_) {
        names.push_back(name);
    }
    return names;
}

const Image& SpriteRegistry::atlas() const {
    // Falls back to the registry's own pixels when no device is set or the device has none to
    // show. The reference may thus belong to the device.
    const Image* kept = device_ != nullptr ? device_->TexturePixels(texture_) : nullptr;
    return kept != nullptr ? *kept : atlas_;
}

}  // namespace platform
