/*
 * Paints antialiased shapes into a float pixel buffer. A shape gives the signed distance from a
 * point to its edge, negative inside; the static functions at the end compute such distances.
 * Fill, Paint and Erase evaluate it at each pixel centre, turn distance into coverage and change
 * what is already there, so call order matters. Colours stay premultiplied by alpha until ToImage
 * divides it out.
 */
#include "platform/render/Canvas.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace platform {

// The origin is in pixels from the bottom left corner. A scale of zero or less becomes 1, since
// ForEachPixel divides by it.
Canvas::Canvas(int width, int height, glm::vec2 originPx, float pxPerUnit)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      origin_(originPx),
      scale_(pxPerUnit > 0.0f ? pxPerUnit : 1.0f),
      pixels_(static_cast<size_t>(width_) * height_, glm::vec4(0.0f)) {}

// The ramp is centred on the edge, where coverage is 0.5, and is at least one pixel wide. At 16
// pixels per unit, blur 0.5 spans 8 pixels; distance 0.125 is 2 pixels out, so t is 0.25 and the
// smoothed result about 0.16.
float Canvas::Coverage(float distance, float blur) const {
    const float widthPx = std::max(1.0f, blur * scale_);
    const float t = std::clamp(0.5f - distance * scale_ / widthPx, 0.0f, 1.0f);
    // Smoothstep keeps wide (shadow) edges free of a visible ramp start and end.
    return blur > 0.0f ? t * t * (3.0f - 2.0f * t) : t;
}

template <class F>
void Canvas::ForEachPixel(F&& f) {
    // Rows run downwards while y grows upwards: with height 4, row 0 is centred at 3.5 and row 3
    // at 0.5.
    for (int row = 0; row < height_; ++row) {
        // Pixel centres, y up.
        const float py = static_cast<float>(height_ - row) - 0.5f;
        for (int x = 0; x < width_; ++x) {
            const glm::vec2 p{(static_cast<float>(x) + 0.5f - origin_.x) / scale_,
                              (py - origin_.y) / scale_};
            f(pixels_[static_cast<size_t>(row) * width_ + x], p);
        }
    }
}

void Canvas::Fill(const Shape& shape, Color color, float blur) {
    ForEachPixel([&](glm::vec4& dst, glm::vec2 p) {
        const float a = Coverage(shape(p), blur) * color.a;
        if (a <= 0.0f) {
            return;
        }
        // Source-over on premultiplied colours: alpha 0.5 over 0.5 gives 0.75.
        dst = glm::vec4(color.r * a, color.g * a, color.b * a, a) + dst * (1.0f - a);
    });
}

void Canvas::Paint(const Shape& shape, const std::function<Color(glm::vec2)>& colorAt) {
    ForEachPixel([&](glm::vec4& dst, glm::vec2 p) {
        const float coverage = Coverage(shape(p), 0.0f);
        if (coverage <= 0.0f) {
            return;
        }
        const Color c = colorAt(p);
        const float a = coverage * c.a;
        dst = glm::vec4(c.r * a, c.g * a, c.b * a, a) + dst * (1.0f - a);
    });
}

void Canvas::Erase(const Shape& shape, float blur) {
    // Scaling all four channels together keeps the colour premultiplied.
    ForEachPixel([&](glm::vec4& dst, glm::vec2 p) { dst *= 1.0f - Coverage(shape(p), blur); });
}

Image Canvas::ToImage() const {
    Image image(width_, height_);
    for (int row = 0; row < height_; ++row) {
        for (int x = 0; x < width_; ++x) {
            const glm::vec4 v = pixels_[static_cast<size_t>(row) * width_ + x];
            const float a = std::clamp(v.a, 0.0f, 1.0f);
            // Fully transparent pixels have no colour to recover; zero avoids the division.
            const float inv = a > 0.0f ? 1.0f / a : 0.0f;
            image.Set(x, row,
                      {Color::ToByte(v.r * inv), Color::ToByte(v.g * inv), Color::ToByte(v.b * inv),
                       Color::ToByte(a)});
        }
    }
    return image;
}

float Canvas::Circle(glm::vec2 p, glm::vec2 centre, float radius) {
    return glm::length(p - centre) - radius;
}

float Canvas::RoundedBox(glm::vec2 p, glm::vec2 centre, glm::vec2 halfSize, float radius) {
    // halfSize includes the rounding. For half size (2, 1), radius 0.5 and a point 3 right of the
    // centre, q is (1.5, -0.5) and the distance 1.
    const glm::vec2 q = glm::abs(p - centre) - halfSize + glm::vec2(radius);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Canvas::Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float halfWidth) {
    const glm::vec2 pa = p - a;
    const glm::vec2 ba = b - a;
    const float len2 = glm::dot(ba, ba);
    // A segment of zero length becomes a circle around a.
    const float h = len2 > 0.0f ? std::clamp(glm::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(pa - ba * h) - halfWidth;
}

float Canvas::Triangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    // Exact distance to a triangle (either winding).
    const glm::vec2 e0 = b - a, e1 = c - b, e2 = a - c;
    const glm::vec2 v0 = p - a, v1 = p - b, v2 = p - c;
    auto clampedNear = [](glm::vec2 v, glm::vec2 e) {
        return v - e * std::clamp(glm::dot(v, e) / glm::dot(e, e), 0.0f, 1.0f);
    };
    const glm::vec2 pq0 = clampedNear(v0, e0), pq1 = clampedNear(v1, e1), pq2 = clampedNear(v2, e2);
    // The sign of the winding makes the side values below positive inside for either corner order.
    const float s = (e0.x * e2.y - e0.y * e2.x) > 0.0f ? 1.0f : -1.0f;
    const glm::vec2 d0{glm::dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)};
    const glm::vec2 d1{glm::dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x)};
    const glm::vec2 d2{glm::dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)};
    // Takes the smallest squared distance and, separately, the smallest side value, which is
    // positive only when the point is inside all three edges.
    const glm::vec2 d = glm::min(glm::min(d0, d1), d2);
    return -std::sqrt(d.x) * (d.y > 0.0f ? 1.0f : -1.0f);
}

// Turns a shape into an outline centred on its edge, reaching halfWidth to both sides.
float Canvas::Stroke(float d, float halfWidth) {
    return std::abs(d) - halfWidth;
}

}  // namespace platform
