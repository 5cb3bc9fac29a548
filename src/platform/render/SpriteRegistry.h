#pragma once
// The game's procedural sprites, drawn at start at the screen's pixel density into one atlas
// texture (no image files), or read back from where an earlier start kept them. Shapes are white or
// grey with soft alpha edges so a tint colours them.
//
// Names: "tile" (rounded tile, soft shadow below), "tileLifted" (same, spread shadow), "cell"
// (translucent rounded outline with a faint fill), "sphere" (shaded disc), "circle" (flat disc),
// "square" (solid, for fills and dimming), "card" (menu card with shadow, nine-slice),
// "button" (filled, nine-slice), "buttonOutline" (outlined, nine-slice), "sliderTrack",
// "sliderFill" (pills, nine-slice), "sliderKnob" (disc with shadow); icons "padlock", "tick",
// "bulb", "pause", "soundOn", "soundOff", "close", "play", "undo", "sun", "moon"; marks "ring"
// (rounded outline the size of a tile) and "badge" (disc with a tick cut out).

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Status.h"
#include "platform/render/Image.h"
#include "platform/render/Sprite.h"

namespace platform {

class RenderDevice;

class SpriteRegistry {
public:
    /// Draws every sprite at `density` pixels per point and uploads the atlas to `device`, which
    /// must outlive the registry (the device owns the texture). With a `cacheFile`, an atlas
    /// kept there for the same art and density is read instead of drawn, and a drawn one is
    /// written there for the next start (a failure to write is logged and changes nothing).
    static Result<SpriteRegistry> Create(RenderDevice& device, float density,
                                         const std::filesystem::path& cacheFile = {});

    /// The sprite of that name, or nullptr (logged as a warning) when there is none.
    const Sprite* Find(std::string_view name) const;
    /// Every sprite name, sorted.
    std::vector<std::string> Names() const;
    TextureId texture() const { return texture_; }
    /// CPU copy of the atlas, for tests and inspection.
    const Image& atlas() const { return atlas_; }

private:
    SpriteRegistry() = default;

    std::map<std::string, Sprite, std::less<>> sprites_;
    TextureId texture_;
    Image atlas_;
};

}  // namespace platform
