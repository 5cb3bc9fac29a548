#pragma once
// The game's own art, drawn into the sprite atlas beside the engine's widget looks: tiles
// ("tile" standing with a soft shadow, "tileLifted" with a spread one, "tileFlat" and
// "tileShadow" as two layers), "cell" (translucent rounded outline with a faint fill), "sphere"
// (shaded disc); icons "padlock", "tick", "bulb", "pause", "soundOn", "soundOff", "close",
// "play", "undo", "sun", "moon"; marks "ring" (rounded outline the size of a tile) and "badge"
// (disc with a tick cut out).

#include <vector>

#include "platform/render/SpriteRegistry.h"

namespace sumcross::content {

/// Every recipe of the game's art.
std::vector<platform::SpriteRecipe> GameSprites();

}  // namespace sumcross::content
