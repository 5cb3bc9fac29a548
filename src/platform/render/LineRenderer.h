#pragma once
// A polyline through world points, its width and colour blended from start to end.

#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace platform {

/// What a line is drawn with; the line's colours are multiplied by it.
struct Material {
    Color color = Color::White();
};

class LineRenderer : public Component {
public:
    Material material;
    float startWidth = 0.1f;  // world units
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    int sortingOrder = 0;

    void SetPositions(std::vector<glm::vec3> points) { positions_ = std::move(points); }
    const std::vector<glm::vec3>& Positions() const { return positions_; }
    int PositionCount() const { return static_cast<int>(positions_.size()); }

private:
    std::vector<glm::vec3> positions_;  // world space
};

}  // namespace platform
