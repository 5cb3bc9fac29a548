#pragma once
// A CPU painter for procedural sprites: shapes given by signed distance functions, composited
// with soft, anti-aliased edges into a premultiplied float buffer, then turned into an Image.
// Slow per pixel by design (std::function per sample): for drawing a few sprites at start only.

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/core/Color.h"
#include "platform/render/Image.h"

namespace platform {

class Canvas {
public:
    /// Signed distance from a point to a shape's edge, in canvas units, negative inside.
    using Shape = std::function<float(glm::vec2)>;

    /// A transparent canvas of `width` x `height` pixels. Unit coordinates map to pixels as
    /// pixel = `originPx` + p * `pxPerUnit`, with y up (origin measured from the bottom-left).
    Canvas(int width, int height, glm::vec2 originPx, float pxPerUnit);

    /// Composites `color` over the canvas where the shape is; the edge is one pixel of
    /// anti-aliasing, widened to `blur` units (shadows).
    void Fill(const Shape& shape, Color color, float blur = 0.0f);
    /// Composites a colour that varies by point (shading), masked by the shape.
    void Paint(const Shape& shape, const std::function<Color(glm::vec2)>& colorAt);
    /// Cuts the shape out (multiplies what is there by 1 - coverage).
    void Erase(const Shape& shape, float blur = 0.0f);

    /// Straight-alpha pixels.
    Image ToImage() const;

    int width() const { return width_; }
    int height() const { return height_; }

    // Signed distance functions (units), for building shapes.
    static float Circle(glm::vec2 p, glm::vec2 centre, float radius);
    static float RoundedBox(glm::vec2 p, glm::vec2 centre, glm::vec2 halfSize, float radius);
    /// A capsule around the segment a-b.
    static float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float halfWidth);
    static float Triangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c);
    /// The outline band of a shape given by its distance `d`.
    static float Stroke(float d, float halfWidth);

private:
    float Coverage(float distance, float blur) const;
    template <class F>
    void ForEachPixel(F&& f);

    int width_;
    int height_;
    glm::vec2 origin_;
    float scale_;
    std::vector<glm::vec4> pixels_;  // premultiplied rgba, rows from the top
};

}  // namespace platform
