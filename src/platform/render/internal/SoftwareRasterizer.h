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
// Does not: anti-alias edges, correct for perspective, wrap textures, use threads. Rows blend
// with SSE2 on x86-64, four pixels at a time, and with the same scalar math elsewhere.
//
// Coordinates: pixels with the origin at the buffer's top-left corner and y growing downwards;
// pixel (x, row) has its centre at (x + 0.5, row + 0.5). Positions are snapped to 1/16 pixel;
// primitives with coordinates beyond +-2^24 pixels or not finite are skipped.

#include <array>
#include <cstddef>
#include <cstdint>
#include <glm/vec2.hpp>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Color.h"
#include "platform/render/Image.h"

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
    /// Draws into another buffer from now on (a window's surface moves when it is resized);
    /// what was kept from drawing textures stays.
    void SetTarget(std::uint32_t* pixels, int width, int height, int pitch);

    /// From now on only pixels x0 <= x < x1, row0 <= row < row1 change (clamped to the buffer);
    /// each pixel inside comes out exactly as without the clip, so a damaged part of a frame
    /// can be drawn again on its own. SetTarget clears it.
    void SetClip(int x0, int row0, int x1, int row1);
    void ClearClip();

    /// Every pixel (within the clip) set to `color` (no blending).
    void Clear(Pixel color);
    /// Rows filled from `top` (row 0) to `bottom` (last row), opaque.
    void ClearGradient(Color top, Color bottom);

    /// A quad as the triangles (0, 1, 2) and (0, 2, 3), every texel multiplied by `tint`.
    /// `texture` null fills with `tint`. Samples of small axis-aligned rects are kept per
    /// texture address: call Forget when a texture's pixels change.
    void DrawQuad(const Image* texture, const std::array<glm::vec2, 4>& corners,
                  const std::array<glm::vec2, 4>& uvs, Pixel tint);
    /// One triangle with per-vertex colour, either winding.
    void DrawTriangle(const Image* texture, const Vertex& a, const Vertex& b, const Vertex& c);

    /// Drops what was kept from drawing `texture`: call when its pixels change and before it is
    /// destroyed.
    void Forget(const Image& texture);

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

    /// A tint as per-channel lookup tables: four loads per texel instead of four multiplies
    /// and divisions.
    struct TintTable {
        Pixel tint;
        std::uint8_t a[256], r[256], g[256], b[256];
        std::uint32_t Apply(std::uint32_t texel) const {
            return (std::uint32_t{a[texel >> 24]} << 24) |
                   (std::uint32_t{r[(texel >> 16) & 0xFF]} << 16) |
                   (std::uint32_t{g[(texel >> 8) & 0xFF]} << 8) | b[texel & 0xFF];
        }
    };
    /// The table for `tint`, built on first use; a few recent ones are kept since frames
    /// alternate between a handful of tints (tiles and their text).
    const TintTable& TableFor(Pixel tint);

    /// What decides the samples of a small textured rect; position only by its sub-pixel phase.
    struct StampKey {
        const Image* texture;
        float u0, u1, v0, v1;
        std::int64_t width, height;  // 1/16 pixels
        int phaseX, phaseY;
        std::uint32_t tint;
        bool operator==(const StampKey&) const = default;
    };
    struct StampKeyHash {
        size_t operator()(const StampKey& key) const;
    };
    static constexpr std::int64_t MAX_STAMP_PIXELS = 256 * 256;
    static constexpr size_t STAMP_BUDGET_PIXELS = 1 << 22;  // 16 MB; all dropped when full

    /// A copy of the texels a quad shows (with a margin) out of a large texture, for nearest
    /// sampling of small rotated quads (glyphs): `x`, `y` is its top-left texel in the texture.
    struct Patch {
        int x, y, w, h;
        std::vector<std::uint32_t> texels;
    };
    struct PatchKey {
        const Image* texture;
        int x0, y0, x1, y1;
        bool operator==(const PatchKey&) const = default;
    };
    struct PatchKeyHash {
        size_t operator()(const PatchKey& key) const;
    };
    static constexpr std::int64_t MAX_PATCH_TEXELS = 192 * 192;
    static constexpr size_t PATCH_BUDGET_TEXELS = 1 << 20;  // 4 MB; all dropped when full
    /// The patch for the quad's texels, or null where one would not pay (most of the texture).
    const Patch* PatchFor(const Image& texture, const std::array<glm::vec2, 4>& uvs);

    /// Texture rows filtered along x for the columns of small rects of one width, texture
    /// rect and horizontal sub-pixel phase: a rect at a new vertical phase (a tile scattered or
    /// dragged to a new spot) then only mixes two of them per row. Filled as rows are needed.
    struct FilteredRowsKey {
        const Image* texture;
        float u0, u1, v0, v1;
        std::int64_t width;  // 1/16 pixels
        int phaseX;
        bool operator==(const FilteredRowsKey&) const = default;
    };
    struct FilteredRowsKeyHash {
        size_t operator()(const FilteredRowsKey& key) const;
    };
    struct FilteredRows {
        std::vector<std::uint32_t> texels;  // row r - firstRow at (r - firstRow) * columns
        std::vector<bool> ready;
    };
    static constexpr size_t FILTERED_BUDGET_TEXELS = 1 << 20;     // 4 MB; all dropped when full
    static constexpr std::int64_t MIN_FILTERED_PIXELS = 48 * 48;  // tiles and cells, not glyphs

    /// Bilinear along x only: what SampleRow mixes from one texture row.
    static void FilterRow(const std::uint32_t* row, const Tap* taps, int count, std::uint32_t* out);
    /// Bilinear along y between two FilterRow results, then tinted: SampleRow's samples.
    static void MixRows(const std::uint32_t* upper, const std::uint32_t* lower, std::uint32_t wy,
                        int count, const TintTable& tint, std::uint32_t* out);

    static void SampleRow(const std::uint32_t* rowA, const std::uint32_t* rowB, std::uint32_t wy,
                          const Tap* taps, int count, const TintTable& tint, std::uint32_t* out);
    static void BlendRow(std::uint32_t* dst, const std::uint32_t* src, int count);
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
    int clipX0_ = 0, clipR0_ = 0, clipX1_ = 0, clipR1_ = 0;
    std::vector<Tap> columns_;  // scratch for DrawRect, kept to avoid allocating per quad
    static constexpr int TINT_TABLES = 4;
    std::array<TintTable, TINT_TABLES> tintTables_{};
    int tintTablesUsed_ = 0;
    int nextTintTable_ = 0;
    std::vector<std::uint32_t> rowScratch_;
    std::vector<std::uint32_t> gradientRows_;  // the last gradient's colour of each row
    std::vector<std::uint32_t> fillRow_;       // one colour throughout, for translucent fills
    Color gradientTop_, gradientBottom_;
    std::unordered_map<StampKey, std::vector<std::uint32_t>, StampKeyHash> stamps_;
    /// Hashes of rects drawn once without being kept (a collision only keeps one too early).
    std::unordered_set<size_t> seenOnce_;
    std::unordered_map<PatchKey, Patch, PatchKeyHash> patches_;
    size_t patchTexels_ = 0;
    std::unordered_map<FilteredRowsKey, FilteredRows, FilteredRowsKeyHash> filteredRows_;
    size_t filteredTexels_ = 0;
    std::unordered_set<size_t> seenRowsOnce_;  // hashes of rows keys used once, not kept
    const Patch* patch_ = nullptr;             // for the triangles of the quad being drawn
    static constexpr size_t MAX_SEEN_ONCE = 1 << 14;
    size_t stampPixels_ = 0;
};

}  // namespace platform
