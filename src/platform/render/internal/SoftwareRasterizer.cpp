// Our rasteriser for headless frames. The file in order:
//   fixed-point helpers   8-bit blending (Div255, Blend, Lerp), tints, snapping to 1/16 pixel
//   setting up            taps of bilinear filtering, tint tables, the Over operator
//   clears                Clear, ClearGradient
//   quads                 DrawQuad: axis-aligned rectangles go to DrawRect (filtered rows,
//                         cached tinted stamps of small rectangles: SampleRow, BlendRow,
//                         Forget), anything else to two triangles
//   triangles             DrawTriangle: edge functions over the covered rows, perspective-free
//                         texturing in 16.16
#include "platform/render/internal/SoftwareRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace platform {

namespace {

constexpr int SUBPIXEL = 16;  // positions snap to 1/16 pixel
constexpr int HALF_PIXEL = SUBPIXEL / 2;
constexpr float MAX_COORDINATE = 16777216.0f;  // keeps edge products inside 64 bits
constexpr double FIXED_ONE = 65536.0;          // texel coordinates in 16.16

using u32 = std::uint32_t;
using i64 = std::int64_t;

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

SoftwareRasterizer::SoftwareRasterizer(std::uint32_t* pixels, int width, int height, int pitch)
    : pixels_(pixels), width_(width), height_(height), pitch_(pitch) {
    if (pixels_ == nullptr || width_ < 1 || height_ < 1) {
        width_ = 0;
        height_ = 0;
    }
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

void SoftwareRasterizer::Clear(Pixel color) {
    const u32 c = Pack(color);
    for (int row = 0; row < height_; ++row) {
        std::fill_n(Row(row), width_, c);
    }
}

void SoftwareRasterizer::ClearGradient(Color top, Color bottom) {
    for (int row = 0; row < height_; ++row) {
        const float t =
            height_ > 1 ? static_cast<float>(row) / static_cast<float>(height_ - 1) : 0.0f;
        const Color c = Color::Lerp(top, bottom, t);
        std::fill_n(Row(row), width_,
                    Pack({Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), 255}));
    }
}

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
    DrawTriangle(texture, v0, {corners[1], uvs[1], tint}, v2);
    DrawTriangle(texture, v0, v2, {corners[3], uvs[3], tint});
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
    if (x0 >= x1 || r0 >= r1) {
        return true;
    }
    const int count = x1 - x0;

    if (texture == nullptr) {
        const u32 c = Pack(tint);
        for (int row = r0; row < r1; ++row) {
            u32* out = Row(row) + x0;
            if (tint.a == 255) {
                std::fill_n(out, count, c);
            } else {
                for (int i = 0; i < count; ++i) {
                    Blend(out[i], c);
                }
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
        const int first = std::clamp(static_cast<int>(std::floor(lo + 1e-3)), 0, size - 1);
        const int last = std::clamp(static_cast<int>(std::ceil(hi - 1e-3)) - 1, first, size - 1);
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
        rowScratch_.resize(static_cast<size_t>(count));
        resample(x0, count, r0, r1, rowScratch_.data(), 0,
                 [&](int row, const u32* samples) { BlendRow(Row(row) + x0, samples, count); });
        return true;
    }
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
    if (found == stamps_.end()) {
        const size_t area = static_cast<size_t>(fullW * fullH);
        if (stampPixels_ + area > STAMP_BUDGET_PIXELS) {
            stamps_.clear();
            stampPixels_ = 0;
        }
        std::vector<u32> samples(area);
        resample(fullX, static_cast<int>(fullW), fullRow, fullRow + static_cast<int>(fullH),
                 samples.data(), static_cast<int>(fullW), [](int, const u32*) {});
        stampPixels_ += area;
        found = stamps_.emplace(key, std::move(samples)).first;
    }
    const u32* samples = found->second.data() + (x0 - fullX);
    for (int row = r0; row < r1; ++row) {
        BlendRow(Row(row) + x0, samples + static_cast<size_t>(row - fullRow) * fullW, count);
    }
    return true;
}

void SoftwareRasterizer::SampleRow(const std::uint32_t* rowA, const std::uint32_t* rowB,
                                   std::uint32_t wy, const Tap* taps, int count,
                                   const TintTable& tint, std::uint32_t* out) {
    u32 lastIn = 0, lastOut = 0;  // Apply(0) == 0
    for (int i = 0; i < count; ++i) {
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

void SoftwareRasterizer::BlendRow(std::uint32_t* dst, const std::uint32_t* src, int count) {
    for (int i = 0; i < count; ++i) {
        const u32 s = src[i];
        const u32 a = s >> 24;
        if (a == 255) {
            dst[i] = s;
        } else if (a != 0) {
            dst[i] = Over(s, dst[i]);
        }
    }
}

void SoftwareRasterizer::Forget(const Image& texture) {
    for (auto it = stamps_.begin(); it != stamps_.end();) {
        if (it->first.texture == &texture) {
            stampPixels_ -= it->second.size();
            it = stamps_.erase(it);
        } else {
            ++it;
        }
    }
}

size_t SoftwareRasterizer::StampKeyHash::operator()(const StampKey& k) const {
    auto mix = [](size_t h, std::uint64_t v) { return (h ^ v) * 0x100000001B3ull; };
    size_t h = 0xCBF29CE484222325ull;
    h = mix(h, reinterpret_cast<std::uintptr_t>(k.texture));
    for (float f : {k.u0, k.u1, k.v0, k.v1}) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        h = mix(h, bits);
    }
    h = mix(h, static_cast<std::uint64_t>(k.width));
    h = mix(h, static_cast<std::uint64_t>(k.height));
    h = mix(h, static_cast<std::uint64_t>(k.phaseX * 16 + k.phaseY));
    return mix(h, k.tint);
}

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

    for (int row = r0; row < r1; ++row) {
        i64 firstK = 0, lastK = px1 - px0 - 1;
        for (int i = 0; i < 3 && firstK <= lastK; ++i) {
            const i64 e = rowStart[i] - bias[i];
            if (stepX[i] > 0) {
                firstK = std::max(firstK, CeilDiv(-e, stepX[i]));
            } else if (stepX[i] < 0) {
                lastK = std::min(lastK, FloorDiv(e, -stepX[i]));
            } else if (e < 0) {
                lastK = -1;
            }
        }
        for (int i = 0; i < 3; ++i) {
            rowStart[i] += stepY[i];
        }
        if (firstK > lastK) {
            continue;
        }
        const int first = px0 + static_cast<int>(firstK);
        const int count = static_cast<int>(lastK - firstK) + 1;
        const double cx = first + 0.5, cy = row + 0.5;
        u32* out = Row(row) + first;

        if (!flat) {
            // Only strips (polylines) use vertex colours: untextured, colour in 8.16.
            std::int32_t ch[4], dch[4];
            for (int k = 0; k < 4; ++k) {
                ch[k] = static_cast<std::int32_t>(
                    std::lround(std::clamp(pc[k].At(cx, cy, x0, y0), 0.0, 255.0) * FIXED_ONE));
                dch[k] = static_cast<std::int32_t>(std::lround(pc[k].dx * FIXED_ONE));
            }
            i64 su = ToFixed(pu.At(cx, cy, x0, y0)), sv = ToFixed(pv.At(cx, cy, x0, y0));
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
            for (int i = 0; i < count; ++i) {
                Blend(out[i], flatColor);
            }
        } else {
            i64 su = ToFixed(pu.At(cx, cy, x0, y0)), sv = ToFixed(pv.At(cx, cy, x0, y0));
            for (int i = 0; i < count; ++i) {
                const i64 tx = std::clamp<i64>(su >> 16, 0, tw - 1);
                const i64 ty = std::clamp<i64>(sv >> 16, 0, th - 1);
                su += stepU;
                sv += stepV;
                const u32 texel = texels[ty * tw + tx];
                if ((texel >> 24) != 0) {
                    Blend(out[i], flatTint.Apply(texel));
                }
            }
        }
    }
}

}  // namespace platform
