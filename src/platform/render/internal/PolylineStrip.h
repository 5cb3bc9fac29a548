#pragma once
// The triangle strip of a polyline, shared by both device back ends: two vertices per point,
// mitre joins, width and colour interpolated by length.

#include <glm/vec2.hpp>
#include <span>
#include <vector>

#include "platform/core/Color.h"
#include "platform/render/Image.h"

namespace platform {

struct StripVertex {
    glm::vec2 position;  ///< pixels, y down
    Pixel color;
};

/// Vertices 2i and 2i + 1 are the two sides at point i; segment i is the triangles
/// (2i, 2i + 1, 2i + 2) and (2i + 1, 2i + 3, 2i + 2). `points` are pixels with y up in a frame
/// `outputHeight` pixels high. Empty when fewer than two distinct points remain.
void BuildPolylineStrip(std::span<const glm::vec2> points, float startWidth, float endWidth,
                        Color startColor, Color endColor, int outputHeight,
                        std::vector<StripVertex>& out);

}  // namespace platform
