// Our rasteriser for headless frames. The file in order:
//   fixed-point helpers   8-bit blending (Div255, Blend, Lerp), tints, snapping to 1/16 pixel
//   setting up            the target and its clip, taps of bilinear filtering, tint tables,
//                         the Over operator
//   clears                Clear, ClearGradient
//   quads                 DrawQuad: axis-aligned rectangles go to DrawRect (filtered rows,
//                         cached tinted stamps of small rectangles mixed from texture rows
//                         filtered once per horizontal phase: FilterRow, MixRows, SampleRow,
//                         BlendRow, Forget), anything else to two triangles
//   triangles             DrawTriangle: edge functions over the covered rows, perspective-free
//                         texturing in 16.16
#include "platform/render/internal/SoftwareRasterizer.h"

#include "platform/core/ClampToInt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

// SSE2 is part of the x86-64 baseline: no run-time check needed. Other targets (and the
// browser build) take the scalar loops, which give the same pixels.
#if defined(__SSE2__) && !defined(__EMSCRIPTEN__)
#include <emmintrin.h>
#define SUMCROSS_RASTER_SSE2 1
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define SUMCROSS_RASTER_AVX2 1
#endif
#endif

namespace platform {

namespace {

// ---- fixed-point helpers ------------------------------------------------------------------------

constexpr int SUBPIXEL = 16;  // positions snap to 1/16 pixel
constexpr int HALF_PIXEL = SUBPIXEL / 2;
constexpr float MAX_COORDINATE = 16777216.0f;  // keeps edge products inside 64 bits
constexpr double FIXED_ONE = 65536.0;          // texel coordinates in 16.16

using u32 = std::uint32_t;
using i64 = std::int64_t;

#ifdef SUMCROSS_RASTER_AVX2
// The hot row loops take eight pixels at a time where the processor has AVX2.
const bool HAS_AVX2 = __builtin_cpu_supports("avx2");
#endif

/// round(x / 255) for 0 <= x <= 255 * 255.
inline u32 Div255(u32 x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

/// Div255 on the two 16-bit lanes of 0x00XX00YY-shaped sums.
inline u32 Div255Lanes(u32 x) {
    x += 0x00800080u;
    return ((x + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

inline u32 Pack(Pixel p) {
    return (u32{p.a} << 24) | (u32{p.r} << 16) | (u32{p.g} << 8) | u32{p.b};
}

/// Texel times tint, channel by channel.
struct Tint {
    u32 r, g, b, a;
    bool white;
    explicit Tint(Pixel p)
        : r(p.r),
          g(p.g),
          b(p.b),
          a(p.a),
          white(p.r == 255 && p.g == 255 && p.b == 255 && p.a == 255) {}
    u32 Apply(u32 texel) const {
        if (white) {
            return texel;
        }
        return (Div255((texel >> 24) * a) << 24) | (Div255(((texel >> 16) & 0xFF) * r) << 16) |
               (Div255(((texel >> 8) & 0xFF) * g) << 8) | Div255((texel & 0xFF) * b);
    }
};

inline void Blend(u32& dst, u32 src) {
    dst = SoftwareRasterizer::Over(src, dst);
}

inline i64 FloorDiv(i64 n, i64 d) {  // d > 0
    i64 q = n / d;
    return (n % d != 0 && n < 0) ? q - 1 : q;
}

inline i64 CeilDiv(i64 n, i64 d) {  // d > 0
    return -FloorDiv(-n, d);
}

/// floor(n / d) and ceil(n / d) for d > 0 while n grows by `step` at each Next(), kept as
/// quotient and remainder.
class EdgeWalk {
public:
    EdgeWalk() = default;
    EdgeWalk(i64 n, i64 d, i64 step)
        : q_(FloorDiv(n, d)), r_(n - q_ * d), d_(d), dq_(FloorDiv(step, d)), dr_(step - dq_ * d) {}
    i64 Floor() const { return q_; }
    i64 Ceil() const { return q_ + (r_ != 0 ? 1 : 0); }
    void Next() {
        q_ += dq_;
        r_ += dr_;
        if (r_ >= d_) {
            r_ -= d_;
            ++q_;
        }
    }

private:
    i64 q_ = 0, r_ = 0, d_ = 1, dq_ = 0, dr_ = 0;
};

bool Snappable(glm::vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) < MAX_COORDINATE &&
           std::fabs(p.y) < MAX_COORDINATE;
}

i64 Snap(float v) {
    return static_cast<i64>(std::lround(static_cast<double>(v) * SUBPIXEL));
}

/// First pixel whose centre lies at or after the snapped edge `s`.
int FirstCovered(i64 s) {
    return static_cast<int>(CeilDiv(s - HALF_PIXEL, SUBPIXEL));
}

i64 ToFixed(double v) {
    if (std::isnan(v)) {
        return 0;
    }
    return static_cast<i64>(std::floor(std::clamp(v, -1e12, 1e12) * FIXED_ONE));
}

/// a + (b - a) * w / 256 for each channel, w in 0..256.
inline u32 Lerp(u32 a, u32 b, u32 w) {
    const u32 iw = 256 - w;
    const u32 rb = (((a & 0x00FF00FFu) * iw + (b & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
    const u32 ag = (((a >> 8) & 0x00FF00FFu) * iw + ((b >> 8) & 0x00FF00FFu) * w) & 0xFF00FF00u;
    return ag | rb;
}

}  // namespace

// ---- setting up ---------------------------------------------------------------------------------

SoftwareRasterizer::SoftwareRasterizer(std::uint32_t* pixels, int width, int height, int pitch) {
    SetTarget(pixels, width, height, pitch);
}

void SoftwareRasterizer::SetTarget(std::uint32_t* pixels, int width, int height, int pitch) {
    pixels_ = pixels;
    width_ = width;
    height_ = height;
    pitch_ = pitch;
    if (pixels_ == nullptr || width_ < 1 || height_ < 1) {
        width_ = 0;
        height_ = 0;
    }
    ClearClip();
}

void SoftwareRasterizer::SetClip(int x0, int row0, int x1, int row1) {
    clipX0_ = std::clamp(x0, 0, width_);
    clipX1_ = std::clamp(x1, clipX0_, width_);
    clipR0_ = std::clamp(row0, 0, height_);
    clipR1_ = std::clamp(row1, clipR0_, height_);
}

void SoftwareRasterizer::ClearClip() {
    SetClip(0, 0, width_, height_);
}

SoftwareRasterizer::SoftwareRasterizer(Image& image)
    : SoftwareRasterizer(image.data(), image.width(), image.height(), image.pitch()) {}

SoftwareRasterizer::Tap SoftwareRasterizer::LinearTap(std::int64_t s, int lo, int hi) {
    const i64 i = s >> 16;  // floor
    if (i < lo) {
        return {lo, lo, 0};
    }
    if (i >= hi) {
        return {hi, hi, 0};
    }
    const int at = static_cast<int>(i);
    return {at, at + 1, static_cast<u32>((s >> 8) & 0xFF)};
}

const SoftwareRasterizer::TintTable& SoftwareRasterizer::TableFor(Pixel tint) {
    for (int i = 0; i < tintTablesUsed_; ++i) {
        if (tintTables_[static_cast<size_t>(i)].tint == tint) {
            return tintTables_[static_cast<size_t>(i)];
        }
    }
    TintTable& table = tintTables_[static_cast<size_t>(nextTintTable_)];
    nextTintTable_ = (nextTintTable_ + 1) % TINT_TABLES;
    tintTablesUsed_ = std::min(tintTablesUsed_ + 1, TINT_TABLES);
    table.tint = tint;
    for (u32 v = 0; v < 256; ++v) {
        table.a[v] = static_cast<std::uint8_t>(Div255(v * tint.a));
        table.r[v] = static_cast<std::uint8_t>(Div255(v * tint.r));
        table.g[v] = static_cast<std::uint8_t>(Div255(v * tint.g));
        table.b[v] = static_cast<std::uint8_t>(Div255(v * tint.b));
    }
    return table;
}

std::uint32_t SoftwareRasterizer::Over(std::uint32_t src, std::uint32_t dst) {
    const u32 a = src >> 24;
    if (a == 0) {
        return dst;
    }
    if (a == 255) {
        return src;
    }
    const u32 ia = 255 - a;
    // Red/blue and alpha/green side by side; the source's alpha lane counts as 255, so the result
    // alpha is a + dstA * (1 - a).
    const u32 rb = (src & 0x00FF00FFu) * a + (dst & 0x00FF00FFu) * ia;
    const u32 ag = (((src >> 8) & 0xFFu) | 0x00FF0000u) * a + ((dst >> 8) & 0x00FF00FFu) * ia;
    return (Div255Lanes(ag) << 8) | Div255Lanes(rb);
}

// ---- clears -------------------------------------------------------------------------------------

void SoftwareRasterizer::Clear(Pixel color) {
    const u32 c = Pack(color);
    for (int row = clipR0_; row < clipR1_; ++row) {
        std::fill_n(Row(row) + clipX0_, clipX1_ - clipX0_, c);
    }
}

void SoftwareRasterizer::ClearGradient(Color top, Color bottom) {
    // Frames clear with the same gradient again and again: its row colours are kept.
    if (gradientRows_.size() != static_cast<size_t>(height_) || !(gradientTop_ == top) ||
        !(gradientBottom_ == bottom)) {
        gradientRows_.resize(static_cast<size_t>(height_));
        for (int row = 0; row < height_; ++row) {
            const float t =
                height_ > 1 ? static_cast<float>(row) / static_cast<float>(height_ - 1) : 0.0f;
            const Color c = Color::Lerp(top, bottom, t);
            gradientRows_[static_cast<size_t>(row)] =
                Pack({Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), 255});
        }
        gradientTop_ = top;
        gradientBottom_ = bottom;
    }
    for (int row = clipR0_; row < clipR1_; ++row) {
        std::fill_n(Row(row) + clipX0_, clipX1_ - clipX0_, gradientRows_[static_cast<size_t>(row)]);
    }
}

// ---- quads --------------------------------------------------------------------------------------

void SoftwareRasterizer::DrawQuad(const Image* texture, const std::array<glm::vec2, 4>& corners,
                                  const std::array<glm::vec2, 4>& uvs, Pixel tint) {
    if (tint.a == 0 || width_ == 0) {
        return;
    }
    if (texture != nullptr && texture->empty()) {
        return;
    }
    if (DrawRect(texture, corners, uvs, tint)) {
        return;
    }
    const Vertex v0{corners[0], uvs[0], tint};
    const Vertex v2{corners[2], uvs[2], tint};
    patch_ = texture != nullptr ? PatchFor(*texture, uvs) : nullptr;
    DrawTriangle(texture, v0, {corners[1], uvs[1], tint}, v2);
    DrawTriangle(texture, v0, v2, {corners[3], uvs[3], tint});
    patch_ = nullptr;
}

const SoftwareRasterizer::Patch* SoftwareRasterizer::PatchFor(const Image& texture,
                                                              const std::array<glm::vec2, 4>& uvs) {
    float u0 = uvs[0].x, u1 = uvs[0].x, v0 = uvs[0].y, v1 = uvs[0].y;
    for (const glm::vec2& uv : uvs) {
        u0 = std::min(u0, uv.x), u1 = std::max(u1, uv.x);
        v0 = std::min(v0, uv.y), v1 = std::max(v1, uv.y);
    }
    // The texels the quad shows, and two more around them for rounding at its edges.
    const int tw = texture.width(), th = texture.height();
    const int x0 = std::clamp(ClampToInt(std::floor(u0 * static_cast<float>(tw))) - 2, 0, tw);
    const int x1 = std::clamp(ClampToInt(std::ceil(u1 * static_cast<float>(tw))) + 2, 0, tw);
    const int y0 = std::clamp(ClampToInt(std::floor(v0 * static_cast<float>(th))) - 2, 0, th);
    const int y1 = std::clamp(ClampToInt(std::ceil(v1 * static_cast<float>(th))) + 2, 0, th);
    const i64 area = static_cast<i64>(x1 - x0) * (y1 - y0);
    if (area <= 0 || area > MAX_PATCH_TEXELS || area * 4 > static_cast<i64>(tw) * th) {
        return nullptr;  // most of the texture: read it where it is
    }
    const PatchKey key{&texture, x0, y0, x1, y1};
    auto found = patches_.find(key);
    if (found != patches_.end()) {
        return &found->second;
    }
    if (patchTexels_ + static_cast<size_t>(area) > PATCH_BUDGET_TEXELS) {
        patches_.clear();
        patchTexels_ = 0;
    }
    Patch patch{x0, y0, x1 - x0, y1 - y0, {}};
    patch.texels.reserve(static_cast<size_t>(area));
    for (int row = y0; row < y1; ++row) {
        const u32* from = texture.data() + static_cast<size_t>(row) * static_cast<size_t>(tw);
        patch.texels.insert(patch.texels.end(), from + x0, from + x1);
    }
    patchTexels_ += static_cast<size_t>(area);
    return &patches_.emplace(key, std::move(patch)).first->second;
}

size_t SoftwareRasterizer::PatchKeyHash::operator()(const PatchKey& k) const {
    size_t h = std::hash<const void*>{}(k.texture);
    for (int v : {k.x0, k.y0, k.x1, k.y1}) {
        h = h * 31 + static_cast<size_t>(v);
    }
    return h;
}

bool SoftwareRasterizer::DrawRect(const Image* texture, const std::array<glm::vec2, 4>& corners,
                                  const std::array<glm::vec2, 4>& uvs, Pixel tint) {
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const glm::vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    // An axis-aligned rectangle whose u follows x only and v follows y only.
    float uAtMin = 0, uAtMax = 0, vAtMin = 0, vAtMax = 0;
    int seen = 0;
    for (int i = 0; i < 4; ++i) {
        const bool right = corners[i].x == maxX;
        const bool bottom = corners[i].y == maxY;
        if ((!right && corners[i].x != minX) || (!bottom && corners[i].y != minY)) {
            return false;
        }
        seen |= 1 << ((right ? 1 : 0) | (bottom ? 2 : 0));
        (right ? uAtMax : uAtMin) = uvs[i].x;
        (bottom ? vAtMax : vAtMin) = uvs[i].y;
    }
    if (seen != 0xF) {
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        if (uvs[i].x != (corners[i].x == maxX ? uAtMax : uAtMin) ||
            uvs[i].y != (corners[i].y == maxY ? vAtMax : vAtMin)) {
            return false;
        }
    }
    if (!Snappable({minX, minY}) || !Snappable({maxX, maxY})) {
        return true;  // nothing sensible to draw
    }
    const i64 sx0 = Snap(minX), sx1 = Snap(maxX), sy0 = Snap(minY), sy1 = Snap(maxY);
    const int x0 = std::max(FirstCovered(sx0), 0);
    const int x1 = std::min(FirstCovered(sx1), width_);
    const int r0 = std::max(FirstCovered(sy0), 0);
    const int r1 = std::min(FirstCovered(sy1), height_);
    // What is drawn: the rect within the clip. Samples are still taken as for the whole rect,
    // so a clipped draw gives the same pixels as a whole one.
    const int cx0 = std::max(x0, clipX0_), cx1 = std::min(x1, clipX1_);
    const int cr0 = std::max(r0, clipR0_), cr1 = std::min(r1, clipR1_);
    if (cx0 >= cx1 || cr0 >= cr1) {
        return true;
    }
    const int count = cx1 - cx0;

    if (texture == nullptr) {
        const u32 c = Pack(tint);
        for (int row = cr0; row < cr1; ++row) {
            u32* out = Row(row) + cx0;
            if (tint.a == 255) {
                std::fill_n(out, count, c);
            } else {
                if (fillRow_.size() < static_cast<size_t>(count) || fillRow_[0] != c) {
                    fillRow_.assign(std::max(static_cast<size_t>(count), fillRow_.size()), c);
                }
                BlendRow(out, fillRow_.data(), count);
            }
        }
        return true;
    }

    // Texel space at pixel centres, bilinear with texel centres at +0.5.
    const int tw = texture->width();
    const int th = texture->height();
    const double left = static_cast<double>(sx0) / SUBPIXEL;
    const double top = static_cast<double>(sy0) / SUBPIXEL;
    const double dsdx = (uAtMax - uAtMin) * tw / (static_cast<double>(sx1 - sx0) / SUBPIXEL);
    const double dtdy = (vAtMax - vAtMin) * th / (static_cast<double>(sy1 - sy0) / SUBPIXEL);
    // Filtering stays inside the texels the quad shows, so atlas neighbours do not bleed in.
    auto texelRange = [](float from, float to, int size) {
        const double lo = std::min(from, to) * static_cast<double>(size);
        const double hi = std::max(from, to) * static_cast<double>(size);
        const int first = std::clamp(ClampToInt(std::floor(lo + 1e-3)), 0, size - 1);
        const int last = std::clamp(ClampToInt(std::ceil(hi - 1e-3)) - 1, first, size - 1);
        return std::pair{first, last};
    };
    // Plain variables, not structured bindings: clang 14 cannot capture bindings in a lambda.
    const std::pair<int, int> sRange = texelRange(uAtMin, uAtMax, tw);
    const std::pair<int, int> tRange = texelRange(vAtMin, vAtMax, th);
    const int sLo = sRange.first, sHi = sRange.second;
    const int tLo = tRange.first, tHi = tRange.second;
    const TintTable& t = TableFor(tint);
    const u32* texels = texture->data();

    // Samples columns firstX.. (count of them) of rows firstRow..lastRow - 1 into rows of `out`.
    auto resample = [&](int firstX, int n, int firstRow, int lastRow, u32* out, int outPitch,
                        auto&& eachRow) {
        columns_.resize(static_cast<size_t>(n));
        const i64 stepS = ToFixed(dsdx);
        i64 sAt = ToFixed(uAtMin * tw + dsdx * (firstX + 0.5 - left) - 0.5);
        for (Tap& tap : columns_) {
            tap = LinearTap(sAt, sLo, sHi);
            sAt += stepS;
        }
        const i64 stepT = ToFixed(dtdy);
        i64 tAt = ToFixed(vAtMin * th + dtdy * (firstRow + 0.5 - top) - 0.5);
        for (int row = firstRow; row < lastRow; ++row, tAt += stepT, out += outPitch) {
            if (outPitch == 0 && (row < cr0 || row >= cr1)) {
                continue;  // a row blended straight away, outside the clip
            }
            const Tap ty = LinearTap(tAt, tLo, tHi);
            SampleRow(texels + static_cast<size_t>(ty.i0) * static_cast<size_t>(tw),
                      texels + static_cast<size_t>(ty.i1) * static_cast<size_t>(tw), ty.w,
                      columns_.data(), n, t, out);
            eachRow(row, out);
        }
    };

    const int fullX = FirstCovered(sx0), fullRow = FirstCovered(sy0);
    const i64 fullW = FirstCovered(sx1) - fullX, fullH = FirstCovered(sy1) - fullRow;
    if (fullW * fullH > MAX_STAMP_PIXELS) {
        rowScratch_.resize(static_cast<size_t>(x1 - x0));
        resample(x0, x1 - x0, r0, r1, rowScratch_.data(), 0, [&](int row, const u32* samples) {
            BlendRow(Row(row) + cx0, samples + (cx0 - x0), count);
        });
        return true;
    }
    // Samples of the whole small rect, row by row, from texture rows filtered along x once
    // per width, texture rect and horizontal phase: the same samples as resample() gives.
    auto resampleFiltered = [&](u32* out, int outPitch, auto&& eachRow) {
        if (fullW * fullH < MIN_FILTERED_PIXELS) {
            // Small glyphs: the search and the kept rows cost more than they save.
            resample(fullX, static_cast<int>(fullW), fullRow, fullRow + static_cast<int>(fullH),
                     out, outPitch, eachRow);
            return;
        }
        const FilteredRowsKey rowsKey{
            texture, uAtMin, uAtMax, vAtMin, vAtMax, sx1 - sx0, static_cast<int>(sx0 & 15)};
        auto rowsAt = filteredRows_.find(rowsKey);
        if (rowsAt == filteredRows_.end() &&
            seenRowsOnce_.insert(FilteredRowsKeyHash{}(rowsKey)).second) {
            // Kept only when they come back: a rect seen once (an orbiting symbol on the map)
            // would pay for rows it never uses again.
            if (seenRowsOnce_.size() > MAX_SEEN_ONCE) {
                seenRowsOnce_.clear();
            }
            resample(fullX, static_cast<int>(fullW), fullRow, fullRow + static_cast<int>(fullH),
                     out, outPitch, eachRow);
            return;
        }
        if (rowsAt == filteredRows_.end()) {
            const size_t texelCount = static_cast<size_t>(tHi - tLo + 1) * fullW;
            if (filteredTexels_ + texelCount > FILTERED_BUDGET_TEXELS) {
                filteredRows_.clear();
                filteredTexels_ = 0;
            }
            FilteredRows made;
            made.texels.resize(texelCount);
            made.ready.assign(static_cast<size_t>(tHi - tLo + 1), false);
            filteredTexels_ += texelCount;
            rowsAt = filteredRows_.emplace(rowsKey, std::move(made)).first;
        }
        FilteredRows& rows = rowsAt->second;
        bool tapsMade = false;
        auto filtered = [&](int texelRow) {
            const size_t at = static_cast<size_t>(texelRow - tLo);
            u32* row = rows.texels.data() + at * static_cast<size_t>(fullW);
            if (!rows.ready[at]) {
                if (!tapsMade) {
                    columns_.resize(static_cast<size_t>(fullW));
                    const i64 stepS = ToFixed(dsdx);
                    i64 sAt = ToFixed(uAtMin * tw + dsdx * (fullX + 0.5 - left) - 0.5);
                    for (Tap& tap : columns_) {
                        tap = LinearTap(sAt, sLo, sHi);
                        sAt += stepS;
                    }
                    tapsMade = true;
                }
                FilterRow(texels + static_cast<size_t>(texelRow) * static_cast<size_t>(tw),
                          columns_.data(), static_cast<int>(fullW), row);
                rows.ready[at] = true;
            }
            return row;
        };
        const i64 stepT = ToFixed(dtdy);
        i64 tAt = ToFixed(vAtMin * th + dtdy * (fullRow + 0.5 - top) - 0.5);
        const int lastRow = fullRow + static_cast<int>(fullH);
        for (int row = fullRow; row < lastRow; ++row, tAt += stepT, out += outPitch) {
            if (outPitch == 0 && (row < cr0 || row >= cr1)) {
                continue;  // a row blended straight away, outside the clip
            }
            const Tap ty = LinearTap(tAt, tLo, tHi);
            const u32* upper = filtered(ty.i0);
            const u32* lower = filtered(ty.i1);
            MixRows(upper, lower, ty.w, static_cast<int>(fullW), t, out);
            eachRow(row, out);
        }
    };

    // Small rects (tiles, glyphs) come back frame after frame with the same size, sub-pixel
    // position and tint: their samples are kept and only blended again.
    const StampKey key{texture,
                       uAtMin,
                       uAtMax,
                       vAtMin,
                       vAtMax,
                       sx1 - sx0,
                       sy1 - sy0,
                       static_cast<int>(sx0 & 15),
                       static_cast<int>(sy0 & 15),
                       Pack(tint)};
    auto found = stamps_.find(key);
    if (found == stamps_.end() && seenOnce_.insert(StampKeyHash{}(key)).second) {
        // First sight: most rects come back with another sub-pixel phase (a moving tile, a
        // board just built), so the samples are blended as they are made, row by row, and kept
        // only when the same rect comes back. The same samples either way.
        if (seenOnce_.size() > MAX_SEEN_ONCE) {
            seenOnce_.clear();
        }
        rowScratch_.resize(static_cast<size_t>(fullW));
        resampleFiltered(rowScratch_.data(), 0, [&](int row, const u32* samples) {
            BlendRow(Row(row) + cx0, samples + (cx0 - fullX), count);
        });
        return true;
    }
    if (found == stamps_.end()) {
        const size_t area = static_cast<size_t>(fullW * fullH);
        if (stampPixels_ + area > STAMP_BUDGET_PIXELS) {
            stamps_.clear();
            stampPixels_ = 0;
        }
        std::vector<u32> samples(area);  // every sample is written below
        resampleFiltered(samples.data(), static_cast<int>(fullW), [](int, const u32*) {});
        stampPixels_ += area;
        found = stamps_.emplace(key, std::move(samples)).first;
    }
    const u32* samples = found->second.data() + (cx0 - fullX);
    for (int row = cr0; row < cr1; ++row) {
        BlendRow(Row(row) + cx0, samples + static_cast<size_t>(row - fullRow) * fullW, count);
    }
    return true;
}

void SoftwareRasterizer::FilterRow(const std::uint32_t* row, const Tap* taps, int count,
                                   std::uint32_t* out) {
    int i = 0;
#ifdef SUMCROSS_RASTER_SSE2
    // SampleRow's first lerp, two pixels at a time, packed back to bytes (it never exceeds 255).
    const __m128i zero = _mm_setzero_si128();
    const __m128i c256 = _mm_set1_epi16(256);
    auto pair = [&](int i0, int i1) {
        return _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(row[i0])),
                                                    _mm_cvtsi32_si128(static_cast<int>(row[i1]))),
                                 zero);
    };
    for (; i + 2 <= count; i += 2) {
        const Tap t0 = taps[i], t1 = taps[i + 1];
        const __m128i w = _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(t0.w)),
                                             _mm_set1_epi16(static_cast<short>(t1.w)));
        const __m128i iw = _mm_sub_epi16(c256, w);
        const __m128i x = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(pair(t0.i0, t1.i0), iw),
                                                       _mm_mullo_epi16(pair(t0.i1, t1.i1), w)),
                                         8);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(x, zero));
    }
#endif
    for (; i < count; ++i) {
        out[i] = Lerp(row[taps[i].i0], row[taps[i].i1], taps[i].w);
    }
}

#ifdef SUMCROSS_RASTER_AVX2
namespace {

/// MixRows' groups of eight: the same lane arithmetic as its SSE2 loop in each 128-bit half.
/// Returns how many pixels it made.
__attribute__((target("avx2"))) int MixEights(const std::uint32_t* upper,
                                              const std::uint32_t* lower, std::uint32_t wy,
                                              int count, const std::uint16_t* tint4,
                                              std::uint32_t* out) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i c128 = _mm256_set1_epi16(128);
    const __m256i tintLanes = _mm256_setr_epi16(
        tint4[0], tint4[1], tint4[2], tint4[3], tint4[0], tint4[1], tint4[2], tint4[3], tint4[0],
        tint4[1], tint4[2], tint4[3], tint4[0], tint4[1], tint4[2], tint4[3]);
    const __m256i w = _mm256_set1_epi16(static_cast<short>(wy));
    const __m256i iw = _mm256_sub_epi16(_mm256_set1_epi16(256), w);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(upper + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lower + i));
        __m256i lo = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(a, zero), iw),
                             _mm256_mullo_epi16(_mm256_unpacklo_epi8(b, zero), w)),
            8);
        __m256i hi = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(a, zero), iw),
                             _mm256_mullo_epi16(_mm256_unpackhi_epi8(b, zero), w)),
            8);
        lo = _mm256_add_epi16(_mm256_mullo_epi16(lo, tintLanes), c128);
        hi = _mm256_add_epi16(_mm256_mullo_epi16(hi, tintLanes), c128);
        lo = _mm256_srli_epi16(_mm256_add_epi16(lo, _mm256_srli_epi16(lo, 8)), 8);
        hi = _mm256_srli_epi16(_mm256_add_epi16(hi, _mm256_srli_epi16(hi, 8)), 8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(lo, hi));
    }
    return i;
}

}  // namespace
#endif

void SoftwareRasterizer::MixRows(const std::uint32_t* upper, const std::uint32_t* lower,
                                 std::uint32_t wy, int count, const TintTable& tint,
                                 std::uint32_t* out) {
    int i = 0;
#ifdef SUMCROSS_RASTER_AVX2
    if (HAS_AVX2) {
        const std::uint16_t tint4[4] = {tint.tint.b, tint.tint.g, tint.tint.r, tint.tint.a};
        i = MixEights(upper, lower, wy, count, tint4, out);
    }
#endif
#ifdef SUMCROSS_RASTER_SSE2
    // SampleRow's second lerp and tint, four pixels at a time.
    const __m128i zero = _mm_setzero_si128();
    const __m128i c128 = _mm_set1_epi16(128);
    const __m128i tintLanes = _mm_setr_epi16(tint.tint.b, tint.tint.g, tint.tint.r, tint.tint.a,
                                             tint.tint.b, tint.tint.g, tint.tint.r, tint.tint.a);
    const __m128i w = _mm_set1_epi16(static_cast<short>(wy));
    const __m128i iw = _mm_sub_epi16(_mm_set1_epi16(256), w);
    auto half = [&](__m128i a, __m128i b) {
        const __m128i texel =
            _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, iw), _mm_mullo_epi16(b, w)), 8);
        const __m128i x = _mm_add_epi16(_mm_mullo_epi16(texel, tintLanes), c128);
        return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    };
    for (; i + 4 <= count; i += 4) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + i));
        const __m128i lo = half(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero));
        const __m128i hi = half(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < count; ++i) {
        out[i] = tint.Apply(Lerp(upper[i], lower[i], wy));
    }
}

void SoftwareRasterizer::SampleRow(const std::uint32_t* rowA, const std::uint32_t* rowB,
                                   std::uint32_t wy, const Tap* taps, int count,
                                   const TintTable& tint, std::uint32_t* out) {
    int i = 0;
#ifdef SUMCROSS_RASTER_SSE2
    // Two pixels at a time in 16-bit lanes: the same floor in each lerp and the same rounded
    // tint as the tables, so the same samples; only a clear sample may keep colour channels,
    // which blending ignores.
    const __m128i zero = _mm_setzero_si128();
    const __m128i c128 = _mm_set1_epi16(128);
    const __m128i c256 = _mm_set1_epi16(256);
    const __m128i tintLanes = _mm_setr_epi16(tint.tint.b, tint.tint.g, tint.tint.r, tint.tint.a,
                                             tint.tint.b, tint.tint.g, tint.tint.r, tint.tint.a);
    const __m128i wyLanes = _mm_set1_epi16(static_cast<short>(wy));
    const __m128i iwyLanes = _mm_sub_epi16(c256, wyLanes);
    auto pair = [&](const std::uint32_t* row, int i0, int i1) {
        return _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(row[i0])),
                                                    _mm_cvtsi32_si128(static_cast<int>(row[i1]))),
                                 zero);
    };
    auto lerp = [](__m128i a, __m128i b, __m128i w, __m128i iw) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, iw), _mm_mullo_epi16(b, w)), 8);
    };
    for (; i + 2 <= count; i += 2) {
        const Tap t0 = taps[i], t1 = taps[i + 1];
        const __m128i w = _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(t0.w)),
                                             _mm_set1_epi16(static_cast<short>(t1.w)));
        const __m128i iw = _mm_sub_epi16(c256, w);
        const __m128i upper = lerp(pair(rowA, t0.i0, t1.i0), pair(rowA, t0.i1, t1.i1), w, iw);
        const __m128i lower = lerp(pair(rowB, t0.i0, t1.i0), pair(rowB, t0.i1, t1.i1), w, iw);
        __m128i texel = lerp(upper, lower, wyLanes, iwyLanes);
        __m128i x = _mm_add_epi16(_mm_mullo_epi16(texel, tintLanes), c128);
        x = _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(x, zero));
    }
#endif
    u32 lastIn = 0, lastOut = 0;  // Apply(0) == 0
    for (; i < count; ++i) {
        const Tap tx = taps[i];
        const u32 a0 = rowA[tx.i0], a1 = rowA[tx.i1], b0 = rowB[tx.i0], b1 = rowB[tx.i1];
        u32 texel;
        if (((a0 | a1 | b0 | b1) >> 24) == 0) {
            texel = 0;  // clear glyph background
        } else if (a0 == a1 && a0 == b0 && a0 == b1) {
            texel = a0;
        } else {
            texel = Lerp(Lerp(a0, a1, tx.w), Lerp(b0, b1, tx.w), wy);
        }
        // Neighbours often share a texel (flat tile faces, solid glyph strokes).
        if (texel != lastIn) {
            lastIn = texel;
            lastOut = tint.Apply(texel);
        }
        out[i] = lastOut;
    }
}

#ifdef SUMCROSS_RASTER_SSE2
namespace {

/// Over() on four pixels at once, in 16-bit lanes; the same rounding, so the same result.
inline __m128i OverFour(__m128i src, __m128i dst) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaByte = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i c255 = _mm_set1_epi16(255);
    const __m128i c128 = _mm_set1_epi16(128);
    // The source alpha, in all four lanes of its pixel.
    __m128i a = _mm_srli_epi32(src, 24);
    a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
    // The source's alpha channel counts as 255: the result alpha is a + dstA * (1 - a).
    const __m128i s = _mm_or_si128(src, alphaByte);
    auto half = [&](__m128i s16, __m128i d16, __m128i a16) {
        const __m128i ia16 = _mm_sub_epi16(c255, a16);
        __m128i x = _mm_add_epi16(_mm_mullo_epi16(s16, a16), _mm_mullo_epi16(d16, ia16));
        x = _mm_add_epi16(x, c128);
        return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    };
    const __m128i aLo = _mm_unpacklo_epi32(a, a);  // 16-bit lanes a0 x4, a1 x4
    const __m128i aHi = _mm_unpackhi_epi32(a, a);
    const __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(dst, zero), aLo);
    const __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(dst, zero), aHi);
    return _mm_packus_epi16(lo, hi);
}

}  // namespace
#endif

#ifdef SUMCROSS_RASTER_AVX2
namespace {

/// BlendRow's groups of eight; returns how many pixels it blended.
__attribute__((target("avx2"))) int BlendEights(std::uint32_t* dst, const std::uint32_t* src,
                                                int count) {
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i c255 = _mm256_set1_epi16(255);
    const __m256i c128 = _mm256_set1_epi16(128);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i alpha = _mm256_and_si256(s, alphaMask);
        if (_mm256_testz_si256(alpha, alpha)) {
            continue;
        }
        __m256i* out = reinterpret_cast<__m256i*>(dst + i);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, alphaMask)) == -1) {
            _mm256_storeu_si256(out, s);
            continue;
        }
        // OverFour() in each 128-bit half: the same lane arithmetic, so the same pixels.
        const __m256i d = _mm256_loadu_si256(out);
        __m256i a = _mm256_srli_epi32(s, 24);
        a = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
        const __m256i so = _mm256_or_si256(s, alphaMask);
        const __m256i aLo = _mm256_unpacklo_epi32(a, a);
        const __m256i aHi = _mm256_unpackhi_epi32(a, a);
        __m256i lo = _mm256_add_epi16(
            _mm256_mullo_epi16(_mm256_unpacklo_epi8(so, zero), aLo),
            _mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), _mm256_sub_epi16(c255, aLo)));
        __m256i hi = _mm256_add_epi16(
            _mm256_mullo_epi16(_mm256_unpackhi_epi8(so, zero), aHi),
            _mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), _mm256_sub_epi16(c255, aHi)));
        lo = _mm256_add_epi16(lo, c128);
        hi = _mm256_add_epi16(hi, c128);
        lo = _mm256_srli_epi16(_mm256_add_epi16(lo, _mm256_srli_epi16(lo, 8)), 8);
        hi = _mm256_srli_epi16(_mm256_add_epi16(hi, _mm256_srli_epi16(hi, 8)), 8);
        _mm256_storeu_si256(out, _mm256_packus_epi16(lo, hi));
    }
    return i;
}

}  // namespace
#endif

void SoftwareRasterizer::BlendRow(std::uint32_t* dst, const std::uint32_t* src, int count) {
    int i = 0;
#ifdef SUMCROSS_RASTER_AVX2
    if (HAS_AVX2) {
        i = BlendEights(dst, src, count);
    }
#endif
#ifdef SUMCROSS_RASTER_SSE2
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i alpha = _mm_and_si128(s, alphaMask);
        // Fully transparent runs (glyph and sprite margins) cost one test.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128())) == 0xFFFF) {
            continue;
        }
        __m128i* out = reinterpret_cast<__m128i*>(dst + i);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaMask)) == 0xFFFF) {
            _mm_storeu_si128(out, s);
            continue;
        }
        // Alpha 0 and 255 come out exact, so mixed groups need no masking.
        _mm_storeu_si128(out, OverFour(s, _mm_loadu_si128(out)));
    }
#endif
    for (; i < count; ++i) {
        const u32 s = src[i];
        const u32 a = s >> 24;
        if (a == 255) {
            dst[i] = s;
        } else if (a != 0) {
            dst[i] = Over(s, dst[i]);
        }
    }
}

namespace {

// Drops every entry of a cache keyed by texture that belongs to `texture`, giving its size
// (`sizeOf` of the value) back to the cache's budget count.
template <typename Cache, typename SizeOf>
void ForgetTexture(Cache& cache, const Image& texture, size_t& used, SizeOf sizeOf) {
    for (auto it = cache.begin(); it != cache.end();) {
        if (it->first.texture == &texture) {
            used -= sizeOf(it->second);
            it = cache.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace

void SoftwareRasterizer::Forget(const Image& texture) {
    ForgetTexture(patches_, texture, patchTexels_,
                  [](const auto& patch) { return patch.texels.size(); });
    ForgetTexture(filteredRows_, texture, filteredTexels_,
                  [](const auto& rows) { return rows.texels.size(); });
    ForgetTexture(stamps_, texture, stampPixels_, [](const auto& stamp) { return stamp.size(); });
}

namespace {

// 64-bit FNV-1a everywhere; size_t is 32 bits in the browser build.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    return (h ^ v) * 0x100000001B3ull;
}

/// The start of both cache keys' hashes: the texture and the rectangle sampled from it.
std::uint64_t HashTextureRect(const Image* texture, float u0, float u1, float v0, float v1) {
    std::uint64_t h = Mix(0xCBF29CE484222325ull, reinterpret_cast<std::uintptr_t>(texture));
    for (float f : {u0, u1, v0, v1}) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        h = Mix(h, bits);
    }
    return h;
}

}  // namespace

size_t SoftwareRasterizer::FilteredRowsKeyHash::operator()(const FilteredRowsKey& k) const {
    std::uint64_t h = HashTextureRect(k.texture, k.u0, k.u1, k.v0, k.v1);
    h = Mix(h, static_cast<std::uint64_t>(k.width));
    return static_cast<size_t>(Mix(h, static_cast<std::uint64_t>(k.phaseX)));
}

size_t SoftwareRasterizer::StampKeyHash::operator()(const StampKey& k) const {
    std::uint64_t h = HashTextureRect(k.texture, k.u0, k.u1, k.v0, k.v1);
    h = Mix(h, static_cast<std::uint64_t>(k.width));
    h = Mix(h, static_cast<std::uint64_t>(k.height));
    h = Mix(h, static_cast<std::uint64_t>(k.phaseX * 16 + k.phaseY));
    return static_cast<size_t>(Mix(h, k.tint));
}

// ---- triangles ----------------------------------------------------------------------------------

void SoftwareRasterizer::DrawTriangle(const Image* texture, const Vertex& a, const Vertex& b,
                                      const Vertex& c) {
    if (width_ == 0 || (texture != nullptr && texture->empty())) {
        return;
    }
    if (!Snappable(a.position) || !Snappable(b.position) || !Snappable(c.position)) {
        return;
    }
    const Vertex* v[3] = {&a, &b, &c};
    i64 X[3], Y[3];
    for (int i = 0; i < 3; ++i) {
        X[i] = Snap(v[i]->position.x);
        Y[i] = Snap(v[i]->position.y);
    }
    i64 area = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
    if (area == 0) {
        return;
    }
    if (area < 0) {
        // Back faces draw too: make the winding positive.
        std::swap(X[1], X[2]);
        std::swap(Y[1], Y[2]);
        std::swap(v[1], v[2]);
        area = -area;
    }

    const i64 minX = std::min({X[0], X[1], X[2]}), maxX = std::max({X[0], X[1], X[2]});
    const i64 minY = std::min({Y[0], Y[1], Y[2]}), maxY = std::max({Y[0], Y[1], Y[2]});
    const int px0 = std::max(FirstCovered(minX), 0);
    const int px1 = std::min(FirstCovered(maxX + 1), width_);
    const int r0 = std::max(FirstCovered(minY), 0);
    const int r1 = std::min(FirstCovered(maxY + 1), height_);
    if (px0 >= px1 || r0 >= r1) {
        return;
    }

    // Edge i runs from vertex i to vertex i + 1; inside is E >= 0, and E == 0 only on top and
    // left edges, so triangles sharing an edge never both draw a pixel.
    i64 stepX[3], stepY[3], rowStart[3], bias[3];
    const i64 sampleX = static_cast<i64>(px0) * SUBPIXEL + HALF_PIXEL;
    const i64 sampleY = static_cast<i64>(r0) * SUBPIXEL + HALF_PIXEL;
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        const i64 dx = X[j] - X[i];
        const i64 dy = Y[j] - Y[i];
        stepX[i] = -dy * SUBPIXEL;
        stepY[i] = dx * SUBPIXEL;
        rowStart[i] = dx * (sampleY - Y[i]) - dy * (sampleX - X[i]);
        bias[i] = (dy < 0 || (dy == 0 && dx > 0)) ? 0 : 1;
    }

    // Attribute planes over the snapped positions, in pixels.
    const double x0 = static_cast<double>(X[0]) / SUBPIXEL,
                 y0 = static_cast<double>(Y[0]) / SUBPIXEL;
    const double ex1 = static_cast<double>(X[1] - X[0]) / SUBPIXEL;
    const double ey1 = static_cast<double>(Y[1] - Y[0]) / SUBPIXEL;
    const double ex2 = static_cast<double>(X[2] - X[0]) / SUBPIXEL;
    const double ey2 = static_cast<double>(Y[2] - Y[0]) / SUBPIXEL;
    const double det = ex1 * ey2 - ex2 * ey1;
    struct Plane {
        double at0, dx, dy;
        double At(double x, double y, double ox, double oy) const {
            return at0 + dx * (x - ox) + dy * (y - oy);
        }
    };
    auto plane = [&](double f0, double f1, double f2) {
        const double d1 = f1 - f0, d2 = f2 - f0;
        return Plane{f0, (d1 * ey2 - d2 * ey1) / det, (d2 * ex1 - d1 * ex2) / det};
    };
    const int tw = texture != nullptr ? texture->width() : 1;
    const int th = texture != nullptr ? texture->height() : 1;
    const Plane pu = plane(v[0]->uv.x * tw, v[1]->uv.x * tw, v[2]->uv.x * tw);
    const Plane pv = plane(v[0]->uv.y * th, v[1]->uv.y * th, v[2]->uv.y * th);
    const bool flat = v[0]->color == v[1]->color && v[0]->color == v[2]->color;
    Plane pc[4];
    if (!flat) {
        pc[0] = plane(v[0]->color.r, v[1]->color.r, v[2]->color.r);
        pc[1] = plane(v[0]->color.g, v[1]->color.g, v[2]->color.g);
        pc[2] = plane(v[0]->color.b, v[1]->color.b, v[2]->color.b);
        pc[3] = plane(v[0]->color.a, v[1]->color.a, v[2]->color.a);
    }
    const TintTable& flatTint = TableFor(v[0]->color);
    const u32 flatColor = Pack(v[0]->color);
    const u32* texels = texture != nullptr ? texture->data() : nullptr;
    const i64 stepU = ToFixed(pu.dx), stepV = ToFixed(pv.dx);

    // Each edge bounds a row's span by a quotient (first covered pixel for edges with
    // stepX > 0, last for stepX < 0) that moves by a fixed amount per row: walked with its
    // remainder, exactly, instead of divided anew on every row.
    EdgeWalk walks[3];
    for (int i = 0; i < 3; ++i) {
        const i64 e = rowStart[i] - bias[i];
        if (stepX[i] > 0) {
            walks[i] = EdgeWalk(-e, stepX[i], -stepY[i]);
        } else if (stepX[i] < 0) {
            walks[i] = EdgeWalk(e, -stepX[i], stepY[i]);
        }
    }
    for (int row = r0; row < r1; ++row) {
        i64 firstK = 0, lastK = px1 - px0 - 1;
        for (int i = 0; i < 3; ++i) {
            if (stepX[i] > 0) {
                firstK = std::max(firstK, walks[i].Ceil());
                walks[i].Next();
            } else if (stepX[i] < 0) {
                lastK = std::min(lastK, walks[i].Floor());
                walks[i].Next();
            } else if (rowStart[i] - bias[i] < 0) {
                lastK = -1;
            }
            rowStart[i] += stepY[i];
        }
        if (firstK > lastK) {
            continue;
        }
        if (row < clipR0_ || row >= clipR1_) {
            continue;
        }
        // The span starts where it would without a clip, and skips what the clip leaves out by
        // whole steps, so clipped pixels are exactly the unclipped ones.
        const int first = px0 + static_cast<int>(firstK);
        const int skip = std::max(0, clipX0_ - first);
        const int count = std::min(px0 + static_cast<int>(lastK) + 1, clipX1_) - first - skip;
        if (count <= 0) {
            continue;
        }
        const double cx = first + 0.5, cy = row + 0.5;
        u32* out = Row(row) + first + skip;

        if (!flat) {
            // Only strips (polylines) use vertex colours: untextured, colour in 8.16.
            std::int32_t ch[4], dch[4];
            for (int k = 0; k < 4; ++k) {
                ch[k] = static_cast<std::int32_t>(
                    std::lround(std::clamp(pc[k].At(cx, cy, x0, y0), 0.0, 255.0) * FIXED_ONE));
                dch[k] = static_cast<std::int32_t>(std::lround(pc[k].dx * FIXED_ONE));
                ch[k] = static_cast<std::int32_t>(ch[k] + static_cast<i64>(dch[k]) * skip);
            }
            i64 su = ToFixed(pu.At(cx, cy, x0, y0)), sv = ToFixed(pv.At(cx, cy, x0, y0));
            if (texels != nullptr) {
                su += stepU * skip;
                sv += stepV * skip;
            }
            for (int i = 0; i < count; ++i) {
                u32 p[4];
                for (int k = 0; k < 4; ++k) {
                    p[k] = static_cast<u32>(std::clamp(ch[k] + (1 << 15), 0, 255 << 16) >> 16);
                    ch[k] += dch[k];
                }
                u32 texel = 0xFFFFFFFFu;
                if (texels != nullptr) {
                    const i64 tx = std::clamp<i64>(su >> 16, 0, tw - 1);
                    const i64 ty = std::clamp<i64>(sv >> 16, 0, th - 1);
                    texel = texels[ty * tw + tx];
                    su += stepU;
                    sv += stepV;
                }
                Blend(out[i],
                      Tint(Pixel{static_cast<std::uint8_t>(p[0]), static_cast<std::uint8_t>(p[1]),
                                 static_cast<std::uint8_t>(p[2]), static_cast<std::uint8_t>(p[3])})
                          .Apply(texel));
            }
        } else if (texels == nullptr) {
            if ((flatColor >> 24) == 255) {
                std::fill_n(out, count, flatColor);
            } else {
                if (fillRow_.size() < static_cast<size_t>(count) || fillRow_[0] != flatColor) {
                    fillRow_.assign(std::max(static_cast<size_t>(count), fillRow_.size()),
                                    flatColor);
                }
                BlendRow(out, fillRow_.data(), count);
            }
        } else {
            // The row's texels first, then one blend of the whole row.
            if (rowScratch_.size() < static_cast<size_t>(count)) {
                rowScratch_.resize(static_cast<size_t>(count));
            }
            u32* samples = rowScratch_.data();
            i64 su = ToFixed(pu.At(cx, cy, x0, y0)) + stepU * skip;
            i64 sv = ToFixed(pv.At(cx, cy, x0, y0)) + stepV * skip;
            // A glyph in a large atlas touches a new cache line and page on every texel row:
            // its patch, copied out once, holds the same texels close together.
            const Patch* patch = patch_;
            for (int i = 0; i < count; ++i) {
                const i64 tx = std::clamp<i64>(su >> 16, 0, tw - 1);
                const i64 ty = std::clamp<i64>(sv >> 16, 0, th - 1);
                su += stepU;
                sv += stepV;
                u32 texel;
                const i64 px = tx - (patch != nullptr ? patch->x : 0);
                const i64 py = ty - (patch != nullptr ? patch->y : 0);
                if (patch != nullptr && px >= 0 && px < patch->w && py >= 0 && py < patch->h) {
                    texel = patch->texels[static_cast<size_t>(py * patch->w + px)];
                } else {
                    texel = texels[ty * tw + tx];
                }
                samples[i] = (texel >> 24) != 0 ? flatTint.Apply(texel) : 0;
            }
            BlendRow(out, samples, count);
        }
    }
}

}  // namespace platform
