/*
 * Widens a polyline into a strip of vertex pairs, one on each side of every kept point.
 * Near-duplicate points are dropped first, then width and colour are blended by the distance
 * travelled along the line. Output starts empty on each call and stays so with fewer than two
 * distinct points.
 */
#include "platform/render/internal/PolylineStrip.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace platform {

void BuildPolylineStrip(std::span<const glm::vec2> input, float startWidth, float endWidth,
                        Color startColor, Color endColor, int outputHeight,
                        std::vector<StripVertex>& out) {
    out.clear();
    // Coincident neighbours have no direction; drop them.
    std::vector<glm::vec2> points;
    points.reserve(input.size());
    for (glm::vec2 p : input) {
        if (points.empty() || glm::distance(points.back(), p) > 1e-4f) {
            points.push_back(p);
        }
    }
    if (points.size() < 2) {
        return;
    }
    std::vector<float> along(points.size(), 0.0f);
    for (size_t i = 1; i < points.size(); ++i) {
        along[i] = along[i - 1] + glm::distance(points[i - 1], points[i]);
    }
    // Above zero, since at least two points remain and neighbours are more than 1e-4 apart; the
    // division below depends on it.
    const float total = along.back();
    auto normalOf = [&](size_t seg) {
        const glm::vec2 dir = glm::normalize(points[seg + 1] - points[seg]);
        return glm::vec2{-dir.y, dir.x};
    };
    // Flips y, so input height 0 lands on outputHeight.
    auto toScreen = [&](glm::vec2 p) {
        return glm::vec2{p.x, static_cast<float>(outputHeight) - p.y};
    };
    for (size_t i = 0; i < points.size(); ++i) {
        const float t = along[i] / total;
        const float half = 0.5f * (startWidth + (endWidth - startWidth) * t);
        glm::vec2 offset;
        if (i == 0) {
            offset = normalOf(0) * half;
        } else if (i + 1 == points.size()) {
            offset = normalOf(i - 1) * half;
        } else {
            // Mitre join, limited so sharp turns do not throw spikes.
            const glm::vec2 n0 = normalOf(i - 1);
            const glm::vec2 n1 = normalOf(i);
            glm::vec2 m = n0 + n1;
            const float len = glm::length(m);
            // A full reversal makes the normals cancel out; the next segment's normal is used
            // instead.
            m = len > 1e-4f ? m / len : n1;
            // Dividing by this keeps the width through the turn: a right angle gives 0.707, so the
            // offset is 1.41 times half. The floor of 0.25 caps it at 4 times.
            const float cosHalf = std::max(glm::dot(m, n1), 0.25f);
            offset = m * (half / cosHalf);
        }
        const Color c = Color::Lerp(startColor, endColor, t);
        const Pixel color{Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b),
                          Color::ToByte(c.a)};
        out.push_back({toScreen(points[i] + offset), color});
        out.push_back({toScreen(points[i] - offset), color});
    }
}

}  // namespace platform
