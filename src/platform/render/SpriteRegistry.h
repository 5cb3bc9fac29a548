#pragma once
// Procedural sprites, drawn from recipes at start at the screen's pixel density into one atlas
// texture (no image files), or read back from where an earlier start kept them. Shapes are white
// or grey with soft alpha edges so a tint colours them.
//
// The engine's own recipes are the widgets' looks (`WidgetRecipes`): "square" (solid, for fills
// and dimming), "circle" (flat disc), "card" (menu card with shadow, nine-slice), "button"
// (filled, nine-slice), "buttonOutline" (outlined, nine-slice), "sliderTrack", "sliderFill"
// (pills, nine-slice), "sliderKnob" (disc with shadow). A game adds its own art beside them.

#include <filesystem>
#include <functional>
#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Status.h"
#include "platform/render/Image.h"
#include "platform/render/Sprite.h"

namespace platform {

class Canvas;
class RenderDevice;

/// How one sprite is drawn. Units: the body spans [-0.5, 0.5] on both axes, y up.
struct SpriteRecipe {
    const char* name;
    float bodyPoints;     ///< body side in density-independent points
    glm::vec2 extentMin;  ///< the picture's reach beyond the body (shadows), body units
    glm::vec2 extentMax;
    float border;  ///< nine-slice corner, body units (0: stretched whole)
    std::function<void(Canvas&)> draw;
};

class SpriteRegistry {
public:
    /// Draws the widget sprites and `recipes` (later names replace earlier ones) at `density`
    /// pixels per point and uploads the atlas to `device`, which must outlive the registry (the
    /// device owns the texture). With a `cacheFile`, an atlas kept there for the same art and
    /// density is read instead of drawn, and a drawn one is written there for the next start (a
    /// failure to write is logged and changes nothing). The art is named by a build-time hash
    /// of every file that draws sprites (cmake/SpriteArt.cmake).
    static Result<SpriteRegistry> Create(RenderDevice& device, float density,
                                         std::span<const SpriteRecipe> recipes = {},
                                         const std::filesystem::path& cacheFile = {});

    /// Create() a sprite at a time, for a start that returns to the browser between the parts:
    /// Begin() places them (and reads a kept atlas), DrawNext() draws one more, Finish() uploads.
    class Drawing {
    public:
        static Drawing Begin(RenderDevice& device, float density,
                             std::span<const SpriteRecipe> recipes = {},
                             const std::filesystem::path& cacheFile = {});
        Drawing(Drawing&&) noexcept;
        Drawing& operator=(Drawing&&) noexcept;
        ~Drawing();
        /// Draws the next sprite; false once every one is drawn (at once for a kept atlas).
        bool DrawNext();
        /// Draws what is left, keeps a drawn atlas in the cache file and uploads it.
        Result<SpriteRegistry> Finish();

    private:
        struct State;
        explicit Drawing(std::unique_ptr<State> state);
        std::unique_ptr<State> state_;
    };

    /// The looks of the engine's widgets.
    static std::vector<SpriteRecipe> WidgetRecipes();

    /// The sprite of that name, or nullptr (logged as a warning) when there is none.
    const Sprite* Find(std::string_view name) const;
    /// Every sprite name, sorted.
    std::vector<std::string> Names() const;
    TextureId texture() const { return texture_; }
    /// The atlas's pixels, for tests and inspection: the device's own where it keeps them.
    const Image& atlas() const;

private:
    SpriteRegistry() = default;

    std::map<std::string, Sprite, std::less<>> sprites_;
    TextureId texture_;
    const RenderDevice* device_ = nullptr;
    Image atlas_;  // empty once a device that keeps pixels has taken it
};

}  // namespace platform
