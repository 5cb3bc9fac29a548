#pragma once
// Draws 2D geometry on the CPU into a 32-bit ARGB pixel buffer (0xAARRGGBB, rows top-down): what
// the headless RenderDevice uses instead of SDL's software renderer, which costs several times
// more per pixel for blended, tinted, scaled geometry.
//
// Supports: plain and vertical-gradient clears; triangles and quads (two triangles, or one span
// loop for axis-aligned rectangles) with pixel-centre sampling and the top-left fill rule;
// textures sampled from a CPU image: axis-aligned rectangles bilinearly within the texels they
// show, everything else at the nearest texel (as SDL's software renderer does), clamped to the
// edge; a tint multiplied into the texel (per-vertex colours on triangles, interpolated);
// straight-alpha "over" blending in integer math, exact for alpha 0 and 255; clipping to the
// buffer.
// Does not: anti-alias edges, correct for perspective, wrap textures, use threads or SIMD.
//
// Coordinates: pixels with the origin at the buffer's top-left corner and y growing downwards;
// pixel (x, row) has its centre at (x + 0.5, row + 0.5). Positions are snapped to 1/16 pixel;
// primitives with coordinates beyond +-2^24 pixels or not finite are skipped.

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

#include "platform/Color.h"
#include "platform/Image.h"

namespace platform {

class SoftwareRasterizer {
public:
    struct Vertex {
        glm::vec2 position;  ///< pixels, y down
        glm::vec2 uv;        ///< texture coordinates, v = 0 at the texture's top row
        Pixel color;         ///< straight alpha
    };

    /// Draws into `pixels` (width x height, `pitch` bytes from one row to the next), which must
    /// outlive the rasteriser. Sizes below 1 draw nothing.
    SoftwareRasterizer(std::uint32_t* pixels, int width, int height, int pitch);
    /// Draws into `image`, which must outlive the rasteriser and keep its size.
    explicit SoftwareRasterizer(Image& image);

    /// Every pixel set to `color` (no blending).
    void Clear(Pixel color);
    /// Rows filled from `top` (row 0) to `bottom` (last row), opaque.
    void ClearGradient(Color top, Color bottom);

    /// A quad as the triangles (0, 1, 2) and (0, 2, 3), every texel multiplied by `tint`.
    /// `texture` null fills with `tint`. The texture must stay unchanged during the call.
    void DrawQuad(const Image* texture, const std::array<glm::vec2, 4>& corners,
                  const std::array<glm::vec2, 4>& uvs, Pixel tint);
    /// One triangle with per-vertex colour, either winding.
    void DrawTriangle(const Image* texture, const Vertex& a, const Vertex& b, const Vertex& c);

    /// Straight-alpha "over": `src` (0xAARRGGBB) blended onto `dst`, rounded to nearest.
    static std::uint32_t Over(std::uint32_t src, std::uint32_t dst);

private:
    /// Bilinear lookup along one axis: the two texels to mix and the weight (0..255, of 256) of
    /// the second.
    struct Tap {
        int i0, i1;
        std::uint32_t w;
    };
    /// `s`: texel coordinate in 16.16 with texel centres at integers; clamped to texels
    /// lo..hi.
    static Tap LinearTap(std::int64_t s, int lo, int hi);

    bool DrawRect(const Image* texture, const std::array<glm::vec2, 4>& corners,
                  const std::array<glm::vec2, 4>& uvs, Pixel tint);
    std::uint32_t* Row(int row) const {
        return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(pixels_) +
                                                static_cast<std::ptrdiff_t>(row) * pitch_);
    }

    std::uint32_t* pixels_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int pitch_ = 0;
    std::vector<Tap> columns_;  // scratch for DrawRect, kept to avoid allocating per quad
};

}  // namespace platform
