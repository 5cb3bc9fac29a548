#pragma once
// A rectangle on the screen in pixels, y up from the bottom-left corner (as Camera.h).

#include <glm/vec2.hpp>

namespace platform {

struct UiRect {
    glm::vec2 min{0, 0};  // bottom-left corner, pixels
    glm::vec2 max{0, 0};  // top-right corner, pixels

    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    /// Edges count as inside, so two touching rects both claim a point on the seam; the hit
    /// test takes the topmost.
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

}  // namespace platform
