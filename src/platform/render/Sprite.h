#pragma once
// A procedural sprite as the scene layer draws it: a rectangle of an atlas texture, the body's
// natural aspect, and how far the picture reaches beyond the body (shadows).

#include <array>
#include <glm/vec2.hpp>
#include <vector>

#include "platform/core/Color.h"
#include "platform/render/RenderDevice.h"

namespace platform {

struct Sprite {
    TextureId texture;
    /// The sprite's rectangle in its texture; uvMin is the top-left corner.
    glm::vec2 uvMin{0.0f, 0.0f};
    glm::vec2 uvMax{1.0f, 1.0f};
    /// Body width / body height: the shape the drawn size refers to (shadow excluded).
    float aspect = 1.0f;
    /// The whole texture rectangle around the body, in body sizes with the body spanning
    /// [-0.5, 0.5] on both axes, y up. A tile's shadow below makes extentMin.y < -0.5.
    glm::vec2 extentMin{-0.5f, -0.5f};
    glm::vec2 extentMax{0.5f, 0.5f};
    /// Nine-slice corner size in body heights (0: stretch the whole picture).
    float border = 0.0f;

    /// Corners of the whole picture for a body of `drawnSize` centred on the origin, in the
    /// same units: bottom-left, bottom-right, top-right, top-left (QuadDraw order).
    std::array<glm::vec2, 4> LocalCorners(glm::vec2 drawnSize) const;
    /// Texture coordinates matching LocalCorners.
    std::array<glm::vec2, 4> Uvs() const;
};

/// Appends the quads of a nine-sliced screen-space sprite whose body spans bodyMin..bodyMax
/// (pixels, y up): corners keep `cornerPx` (clamped to half the body), the middle stretches,
/// shadows scale with the corners. A sprite without a border gives one stretched quad.
void AppendNineSlice(const Sprite& sprite, glm::vec2 bodyMin, glm::vec2 bodyMax, float cornerPx,
                     Color tint, std::vector<QuadDraw>& out);

}  // namespace platform
