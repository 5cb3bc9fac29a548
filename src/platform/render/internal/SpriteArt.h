#pragma once
// Names the art the sprite atlas is drawn with: a hash of the sources that draw it, made at
// build time, so that a kept atlas drawn by other art is never read back.

#include <string_view>

namespace platform {

std::string_view SpriteArtHash();

}  // namespace platform
