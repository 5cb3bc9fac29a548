/*
 * Turns a sprite's body-unit geometry into screen quads. LocalCorners and Uvs list their four
 * points in the same order, so equal indices belong together; AppendNineSlice pairs them for a
 * borderless sprite and otherwise cuts the picture into up to nine rectangles itself. Positions
 * run y up while v grows downwards, so both paths swap the v ends.
 */
#include "platform/render/Sprite.h"

#include <algorithm>

namespace platform {

std::array<glm::vec2, 4> Sprite::LocalCorners(glm::vec2 drawnSize) const {
    const glm::vec2 lo = extentMin * drawnSize;
    const glm::vec2 hi = extentMax * drawnSize;
    return {glm::vec2{lo.x, lo.y}, glm::vec2{hi.x, lo.y}, glm::vec2{hi.x, hi.y},
            glm::vec2{lo.x, hi.y}};
}

std::array<glm::vec2, 4> Sprite::Uvs() const {
    return {glm::vec2{uvMin.x, uvMax.y}, glm::vec2{uvMax.x, uvMax.y}, glm::vec2{uvMax.x, uvMin.y},
            glm::vec2{uvMin.x, uvMin.y}};
}

void AppendNineSlice(const Sprite& sprite, glm::vec2 bodyMin, glm::vec2 bodyMax, float cornerPx,
                     Color tint, std::vector<QuadDraw>& out) {
    const glm::vec2 body = bodyMax - bodyMin;
    if (body.x <= 0.0f || body.y <= 0.0f) {
        return;
    }
    if (sprite.border <= 0.0f) {
        const glm::vec2 size = body;
        const glm::vec2 centre = (bodyMin + bodyMax) * 0.5f;
        QuadDraw q;
        q.texture = sprite.texture;
        q.tint = tint;
        const auto corners = sprite.LocalCorners(size);
        for (int i = 0; i < 4; ++i) {
            q.corners[i] = centre + corners[i];
        }
        q.uvs = sprite.Uvs();
        out.push_back(q);
        return;
    }
    // Half the shorter side is the limit, so opposite corners can meet but not overlap: a 100 x 40
    // body with cornerPx 30 gets corners of 20.
    const float corner = std::clamp(cornerPx, 0.0f, 0.5f * std::min(body.x, body.y));
    const float k = corner / sprite.border;  // pixels per body unit in the fixed parts
    const float b = sprite.border;
    // Column and row edges in body units, then on screen.
    const float ux[4] = {sprite.extentMin.x, -0.5f + b, 0.5f - b, sprite.extentMax.x};
    const float uy[4] = {sprite.extentMin.y, -0.5f + b, 0.5f - b, sprite.extentMax.y};
    // The outer edges lie beyond the body by the picture's reach times k. With border 0.22 and
    // corner 22, k is 100, so extentMin.x = -0.7 starts the picture 20 pixels left of bodyMin.x.
    const float sx[4] = {bodyMin.x + (sprite.extentMin.x + 0.5f) * k, bodyMin.x + corner,
                         bodyMax.x - corner, bodyMax.x + (sprite.extentMax.x - 0.5f) * k};
    const float sy[4] = {bodyMin.y + (sprite.extentMin.y + 0.5f) * k, bodyMin.y + corner,
                         bodyMax.y - corner, bodyMax.y + (sprite.extentMax.y - 0.5f) * k};
    auto u = [&](float x) {
        return sprite.uvMin.x + (x - sprite.extentMin.x) /
                                    (sprite.extentMax.x - sprite.extentMin.x) *
                                    (sprite.uvMax.x - sprite.uvMin.x);
    };
    auto v = [&](float y) {
        return sprite.uvMin.y + (sprite.extentMax.y - y) /
                                    (sprite.extentMax.y - sprite.extentMin.y) *
                                    (sprite.uvMax.y - sprite.uvMin.y);
    };
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Empty cells are skipped: the middle column vanishes when the corners use up the
            // width, and a corner of 0 leaves only the middle cell.
            if (sx[col + 1] <= sx[col] || sy[row + 1] <= sy[row]) {
                continue;
            }
            out.push_back(
                QuadDraw::Rect(sprite.texture, {sx[col], sy[row]}, {sx[col + 1], sy[row + 1]}, tint,
                               {u(ux[col]), v(uy[row + 1])}, {u(ux[col + 1]), v(uy[row])}));
        }
    }
}

}  // namespace platform
