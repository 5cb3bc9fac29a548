#include "platform/render/internal/SoftwareRasterizer.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "TestSeed.h"
#include "platform/render/Image.h"

namespace {

using platform::Image;
using platform::Pixel;
using platform::SoftwareRasterizer;

using Corners = std::array<glm::vec2, 4>;

// Corners in QuadDraw order for a rect given in y-down pixels: bottom-left, bottom-right,
// top-right, top-left, with the default uvs below.
Corners RectCorners(glm::vec2 min, glm::vec2 max) {
    return {glm::vec2{min.x, max.y}, glm::vec2{max.x, max.y}, glm::vec2{max.x, min.y},
            glm::vec2{min.x, min.y}};
}
const Corners UVS{glm::vec2{0, 1}, glm::vec2{1, 1}, glm::vec2{1, 0}, glm::vec2{0, 0}};

Image Solid(int w, int h, Pixel p) {
    Image image(w, h);
    for (int row = 0; row < h; ++row) {
        for (int x = 0; x < w; ++x) {
            image.Set(x, row, p);
        }
    }
    return image;
}

class Raster : public ::testing::Test {
protected:
    static constexpr Pixel BACKGROUND{0, 100, 200, 255};
    Image target{40, 30};
    SoftwareRasterizer raster{target};
    Image white = Solid(4, 4, {255, 255, 255, 255});

    void SetUp() override { raster.Clear(BACKGROUND); }

    int CountNot(Pixel p) const {
        int n = 0;
        for (int row = 0; row < target.height(); ++row) {
            for (int x = 0; x < target.width(); ++x) {
                n += target.At(x, row) == p ? 0 : 1;
            }
        }
        return n;
    }
};

TEST_F(Raster, TintMultipliesTheTexel) {
    const Image grey = Solid(4, 4, {200, 100, 50, 255});
    raster.DrawQuad(&grey, RectCorners({2, 2}, {12, 12}), UVS, {255, 128, 0, 255});
    // 200 * 255 / 255, 100 * 128 / 255 rounded, 50 * 0.
    EXPECT_EQ(target.At(6, 6), (Pixel{200, 50, 0, 255}));
    raster.DrawQuad(nullptr, RectCorners({20, 2}, {30, 12}), UVS, {10, 20, 30, 255});
    EXPECT_EQ(target.At(25, 6), (Pixel{10, 20, 30, 255}));
    EXPECT_EQ(target.At(15, 6), BACKGROUND);
}

// Straight-alpha over a known background, by each drawing path.
TEST_F(Raster, AlphaBlendIsExactAtTheEndsAndRoundedBetween) {
    struct Case {
        std::uint8_t alpha;
        Pixel expected;
    };
    const Case cases[] = {
        {0, BACKGROUND},
        // (255 * 128 + 0 * 127) / 255, (50 * 128 + 100 * 127) / 255, (0 + 200 * 127) / 255
        {128, {128, 75, 100, 255}},
        {255, {255, 50, 0, 255}},
    };
    const Corners rotated{glm::vec2{20, 25}, glm::vec2{35, 15}, glm::vec2{25, 2},
                          glm::vec2{10, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE("alpha " + std::to_string(c.alpha));
        raster.Clear(BACKGROUND);
        const Pixel colour{255, 50, 0, c.alpha};
        raster.DrawQuad(nullptr, RectCorners({0, 0}, {8, 8}), UVS, colour);
        EXPECT_EQ(target.At(4, 4), c.expected) << "untextured rect";
        raster.DrawQuad(&white, RectCorners({30, 20}, {40, 30}), UVS, colour);
        EXPECT_EQ(target.At(35, 25), c.expected) << "textured rect";
        raster.DrawQuad(&white, rotated, UVS, colour);
        EXPECT_EQ(target.At(22, 14), c.expected) << "textured parallelogram";
        EXPECT_EQ(
            SoftwareRasterizer::Over(0x00FF3200u | (std::uint32_t{c.alpha} << 24), 0xFF0064C8u),
            (0xFFu << 24) | (std::uint32_t{c.expected.r} << 16) |
                (std::uint32_t{c.expected.g} << 8) | c.expected.b);
    }
    // Over a transparent target the result keeps the source's alpha.
    EXPECT_EQ(SoftwareRasterizer::Over(0x80FFFFFFu, 0x00000000u) >> 24, 0x80u);
}

TEST_F(Raster, ParallelogramCoversPixelCentresInsideItOnly) {
    // A quad turned by about 30 degrees: every pixel whose centre is clearly inside is drawn,
    // every one clearly outside is left alone.
    const Corners c{glm::vec2{8.3f, 20.1f}, glm::vec2{25.6f, 30.2f}, glm::vec2{31.7f, 19.8f},
                    glm::vec2{14.4f, 9.7f}};
    raster.DrawQuad(nullptr, c, UVS, {255, 255, 255, 255});
    int inside = 0;
    for (int row = 0; row < target.height(); ++row) {
        for (int x = 0; x < target.width(); ++x) {
            const glm::vec2 p{x + 0.5f, row + 0.5f};
            float minDistance = std::numeric_limits<float>::max();
            int positive = 0;
            for (int i = 0; i < 4; ++i) {
                const glm::vec2 a = c[i], b = c[(i + 1) % 4];
                const glm::vec2 edge = b - a;
                const float side =
                    ((p.x - a.x) * edge.y - (p.y - a.y) * edge.x) / std::hypot(edge.x, edge.y);
                positive += side > 0 ? 1 : 0;
                minDistance = std::min(minDistance, std::fabs(side));
            }
            const bool in = positive == 0 || positive == 4;
            if (minDistance < 0.1f) {
                continue;  // on the edge: snapping decides
            }
            inside += in ? 1 : 0;
            const Pixel expected = in ? Pixel{255, 255, 255, 255} : BACKGROUND;
            EXPECT_EQ(target.At(x, row), expected) << "pixel " << x << ", " << row;
        }
    }
    EXPECT_GT(inside, 150);
}

TEST_F(Raster, SharedEdgesAreDrawnOnce) {
    // Half-transparent quads (two triangles each) sharing edges: a pixel blended twice would
    // come out darker than the rest.
    raster.Clear({255, 255, 255, 255});
    const Pixel half{0, 0, 0, 128};
    raster.DrawQuad(nullptr,
                    {glm::vec2{3.5f, 3.2f}, glm::vec2{20.25f, 6.1f}, glm::vec2{17.75f, 25.8f},
                     glm::vec2{1.0f, 22.9f}},
                    UVS, half);
    raster.DrawQuad(nullptr,
                    {glm::vec2{20.25f, 6.1f}, glm::vec2{37.0f, 9.0f}, glm::vec2{34.5f, 28.7f},
                     glm::vec2{17.75f, 25.8f}},
                    UVS, half);
    for (int row = 0; row < target.height(); ++row) {
        for (int x = 0; x < target.width(); ++x) {
            const std::uint8_t r = target.At(x, row).r;
            EXPECT_TRUE(r == 255 || r == 127) << "pixel " << x << ", " << row << " is " << int(r);
        }
    }
}

TEST_F(Raster, GeometryIsClippedToTheSurface) {
    const Pixel red{255, 0, 0, 255};
    // Beyond every edge: fills everything, writes nothing outside (ASan watches).
    raster.DrawQuad(&white, RectCorners({-50, -70}, {90, 100}), UVS, red);
    EXPECT_EQ(CountNot(red), 0);
    raster.Clear(BACKGROUND);
    raster.DrawQuad(
        nullptr, {glm::vec2{-30, 40}, glm::vec2{60, 35}, glm::vec2{70, -20}, glm::vec2{-20, -15}},
        UVS, red);
    EXPECT_EQ(CountNot(red), 0);
    // Off the surface, degenerate or not finite: nothing drawn.
    raster.Clear(BACKGROUND);
    raster.DrawQuad(nullptr, RectCorners({-20, 5}, {0, 10}), UVS, red);
    raster.DrawQuad(nullptr, RectCorners({40, 5}, {60, 10}), UVS, red);
    raster.DrawQuad(nullptr, RectCorners({5, 30}, {10, 50}), UVS, red);
    raster.DrawQuad(nullptr, RectCorners({5, 5}, {5, 25}), UVS, red);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    raster.DrawQuad(nullptr,
                    {glm::vec2{nan, 1}, glm::vec2{30, 1}, glm::vec2{30, 20}, glm::vec2{1, 20}}, UVS,
                    red);
    raster.DrawQuad(nullptr, RectCorners({1, 1}, {1e30f, 20}), UVS, red);
    EXPECT_EQ(CountNot(BACKGROUND), 0);
}

TEST_F(Raster, RectEdgesFollowPixelCentres) {
    // Covered: pixels whose centre lies in [min, max) on both axes.
    raster.DrawQuad(nullptr, RectCorners({2.5f, 3.0f}, {6.4f, 5.6f}), UVS, {0, 0, 0, 255});
    for (int row = 0; row < 10; ++row) {
        for (int x = 0; x < 10; ++x) {
            const bool in = x >= 2 && x <= 5 && row >= 3 && row <= 5;
            EXPECT_EQ(target.At(x, row) == BACKGROUND, !in) << "pixel " << x << ", " << row;
        }
    }
}

// A 2x2 checker stretched over a rect shows its four texels in the matching quadrants (v = 0
// at the top), by the rect path and by the general path (the same rect turned a quarter,
// corners listed from another start).
TEST_F(Raster, TextureQuadrantsLandWhereTheirUvsSay) {
    Image checker(2, 2);
    const Pixel red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255},
        white{255, 255, 255, 255};
    checker.Set(0, 0, red);    // top-left
    checker.Set(1, 0, green);  // top-right
    checker.Set(0, 1, blue);   // bottom-left
    checker.Set(1, 1, white);  // bottom-right
    struct Case {
        const char* name;
        Corners corners;
        Corners uvs;
    };
    const Corners rect = RectCorners({0, 0}, {40, 30});
    const Case cases[] = {
        {"rect", rect, UVS},
        // Corners rotated by one place with their uvs: a sheared-free quad the rect path must
        // not misread, and a skewed one that takes the triangle path.
        {"rotated order", {rect[1], rect[2], rect[3], rect[0]}, {UVS[1], UVS[2], UVS[3], UVS[0]}},
        {"skewed",
         {glm::vec2{0, 30}, glm::vec2{40, 30}, glm::vec2{40.001f, 0}, glm::vec2{0.001f, 0}},
         UVS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        raster.Clear(BACKGROUND);
        raster.DrawQuad(&checker, c.corners, c.uvs, {255, 255, 255, 255});
        EXPECT_EQ(target.At(4, 3), red);
        EXPECT_EQ(target.At(35, 3), green);
        EXPECT_EQ(target.At(4, 26), blue);
        EXPECT_EQ(target.At(35, 26), white);
    }
    // A sub-rectangle of the texture: only the top-right texel.
    raster.DrawQuad(
        &checker, RectCorners({0, 0}, {10, 10}),
        {glm::vec2{0.5f, 0.5f}, glm::vec2{1, 0.5f}, glm::vec2{1, 0}, glm::vec2{0.5f, 0}},
        {255, 255, 255, 255});
    EXPECT_EQ(target.At(1, 1), green);
    EXPECT_EQ(target.At(8, 8), green);
}

// Small textured rects keep their samples between draws; a later draw must look as a fresh
// rasteriser would draw it, whether the earlier one was clipped, and until the texture changes.
TEST_F(Raster, KeptSamplesMatchAFreshDrawAndFollowTextureChanges) {
    Image ramp(8, 8);
    for (int row = 0; row < 8; ++row) {
        for (int x = 0; x < 8; ++x) {
            ramp.Set(x, row,
                     {static_cast<std::uint8_t>(x * 32), static_cast<std::uint8_t>(row * 32), 90,
                      static_cast<std::uint8_t>(128 + x * 16)});
        }
    }
    const Pixel tint{255, 200, 255, 255};
    auto fresh = [&](glm::vec2 min, glm::vec2 max) {
        Image image(target.width(), target.height());
        SoftwareRasterizer other(image);
        other.Clear(BACKGROUND);
        other.DrawQuad(&ramp, RectCorners(min, max), UVS, tint);
        return image;
    };
    auto same = [](const Image& a, const Image& b) {
        for (int row = 0; row < a.height(); ++row) {
            for (int x = 0; x < a.width(); ++x) {
                if (!(a.At(x, row) == b.At(x, row))) {
                    return false;
                }
            }
        }
        return true;
    };
    // Clipped on the left first, then whole at the same size and sub-pixel phase.
    raster.DrawQuad(&ramp, RectCorners({-6.25f, 3.5f}, {7.25f, 17.0f}), UVS, tint);
    raster.Clear(BACKGROUND);
    raster.DrawQuad(&ramp, RectCorners({12.75f, 8.5f}, {26.25f, 22.0f}), UVS, tint);
    EXPECT_TRUE(same(target, fresh({12.75f, 8.5f}, {26.25f, 22.0f})));
    // Moved by whole pixels and clipped on the left and the bottom, it shows the same pixels.
    const Image whole = target;
    raster.Clear(BACKGROUND);
    raster.DrawQuad(&ramp, RectCorners({-6.25f, 20.5f}, {7.25f, 34.0f}), UVS, tint);
    for (int row = 20; row < target.height(); ++row) {
        for (int x = 0; x < 7; ++x) {
            EXPECT_EQ(target.At(x, row), whole.At(x + 19, row - 12)) << x << ", " << row;
        }
    }
    // Same size at another phase.
    raster.Clear(BACKGROUND);
    raster.DrawQuad(&ramp, RectCorners({12.5f, 8.5f}, {26.0f, 22.0f}), UVS, tint);
    EXPECT_TRUE(same(target, fresh({12.5f, 8.5f}, {26.0f, 22.0f})));
    // A rect the size of a tile, larger than the surface, at one horizontal phase and three
    // vertical ones, the second cut off higher up: rows filtered for one draw serve the next,
    // which still matches a fresh draw.
    raster.Clear(BACKGROUND);
    raster.DrawQuad(&ramp, RectCorners({-10.5f, -7.25f}, {50.0f, 45.25f}), UVS, tint);
    raster.Clear(BACKGROUND);
    raster.DrawQuad(&ramp, RectCorners({-10.5f, -20.125f}, {50.0f, 32.375f}), UVS, tint);
    raster.Clear(BACKGROUND);
    raster.DrawQuad(&ramp, RectCorners({-10.5f, -3.0625f}, {50.0f, 49.4375f}), UVS, tint);
    EXPECT_TRUE(same(target, fresh({-10.5f, -3.0625f}, {50.0f, 49.4375f})));
    // The same rect at another horizontal phase filters its rows afresh.
    raster.Clear(BACKGROUND);
    raster.DrawQuad(&ramp, RectCorners({-10.25f, -3.0625f}, {50.25f, 49.4375f}), UVS, tint);
    EXPECT_TRUE(same(target, fresh({-10.25f, -3.0625f}, {50.25f, 49.4375f})));
    // New texels, announced: the next draw shows them.
    ramp = Solid(8, 8, {0, 0, 0, 255});
    raster.Forget(ramp);
    raster.Clear(BACKGROUND);
    raster.DrawQuad(&ramp, RectCorners({12.75f, 8.5f}, {26.25f, 22.0f}), UVS, tint);
    EXPECT_EQ(target.At(18, 14), (Pixel{0, 0, 0, 255}));
}

TEST_F(Raster, TriangleColoursFollowTheirVertices) {
    using V = SoftwareRasterizer::Vertex;
    raster.DrawTriangle(nullptr, V{{0, 0}, {0, 0}, {255, 0, 0, 255}},
                        V{{40, 0}, {0, 0}, {0, 0, 255, 255}}, V{{0, 30}, {0, 0}, {255, 0, 0, 255}});
    const Pixel nearRed = target.At(0, 1);
    const Pixel nearBlue = target.At(38, 0);
    EXPECT_GT(nearRed.r, 240);
    EXPECT_LT(nearRed.b, 15);
    EXPECT_GT(nearBlue.b, 220);
    EXPECT_EQ(target.At(39, 29), BACKGROUND);
}

TEST_F(Raster, GradientRunsFromTheTopRowToTheBottomRow) {
    raster.ClearGradient({0, 0.2f, 1, 1}, {1, 0.6f, 0, 0.5f});
    EXPECT_EQ(target.At(7, 0), (Pixel{0, 51, 255, 255}));
    EXPECT_EQ(target.At(30, 29), (Pixel{255, 153, 0, 255}));
    EXPECT_EQ(target.At(0, 15).r, target.At(39, 15).r);
}

}  // namespace

namespace {

// The row blend works on groups of pixels (SIMD where the target has it) with a scalar tail;
// every pixel must come out as Over() says, whatever mix of clear, opaque and translucent
// texels a group holds.
TEST(RasterBlend, EveryPixelIsOverOfItsTexel) {
    const std::uint64_t seed = testsupport::TestSeed(std::random_device{}(), "for the texels");
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(static_cast<std::uint32_t>(seed));
    constexpr int W = 37, H = 9;  // not a multiple of the group size
    Image texture(W, H), background(W, H);
    for (int row = 0; row < H; ++row) {
        for (int x = 0; x < W; ++x) {
            const std::uint32_t kind = rng() % 4;  // clear, opaque, or anything
            const auto alpha = static_cast<std::uint8_t>(kind == 0 ? 0 : kind == 1 ? 255 : rng());
            texture.Set(x, row,
                        {static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng()),
                         static_cast<std::uint8_t>(rng()), alpha});
            background.Set(x, row,
                           {static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng()),
                            static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng())});
        }
    }
    Image target = background;
    SoftwareRasterizer raster(target);
    raster.DrawQuad(&texture, RectCorners({0, 0}, {W, H}), UVS, {255, 255, 255, 255});
    int wrong = 0;
    for (int i = 0; i < W * H; ++i) {
        const std::uint32_t expected =
            SoftwareRasterizer::Over(texture.data()[i], background.data()[i]);
        if (target.data()[i] != expected && ++wrong <= 5) {
            ADD_FAILURE() << "pixel " << i % W << "," << i / W << ": " << std::hex
                          << target.data()[i] << " instead of " << expected;
        }
    }
    EXPECT_EQ(wrong, 0);
}

}  // namespace

namespace {

// A frame drawn again piece by piece under clips (as damaged rectangles are) must match the
// frame drawn whole, pixel for pixel, for every drawing path: plain and translucent fills,
// small kept rects, large rects, rotated textured quads and vertex-coloured triangles.
TEST(RasterClip, PiecesDrawnUnderClipsMatchTheWholeFrame) {
    constexpr int W = 300, H = 280;
    Image texture(64, 48);
    for (int row = 0; row < 48; ++row) {
        for (int x = 0; x < 64; ++x) {
            texture.Set(x, row,
                        {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(row * 5), 90,
                         static_cast<std::uint8_t>((x + row) % 3 == 0 ? 0 : 40 + x * 3)});
        }
    }
    auto draw = [&](SoftwareRasterizer& r) {
        r.ClearGradient({0.2f, 0.4f, 0.9f, 1}, {0.9f, 0.8f, 0.1f, 1});
        r.DrawQuad(nullptr, RectCorners({10.3f, 12.6f}, {140.2f, 90.1f}), UVS, {200, 30, 30, 255});
        r.DrawQuad(nullptr, RectCorners({60.5f, 40.5f}, {250.7f, 150.2f}), UVS, {0, 200, 0, 120});
        r.DrawQuad(&texture, RectCorners({5.25f, 100.75f}, {70.5f, 160.1f}), UVS,
                   {255, 255, 255, 255});
        r.DrawQuad(&texture, RectCorners({0.4f, 0.3f}, {299.6f, 279.2f}), UVS,
                   {255, 200, 200, 160});  // larger than a kept rect
        const Corners turned{glm::vec2{150, 260}, glm::vec2{290, 200}, glm::vec2{240, 95},
                             glm::vec2{100, 155}};
        r.DrawQuad(&texture, turned, UVS, {255, 255, 255, 230});
        r.DrawTriangle(nullptr, {{20, 270}, {0, 0}, {255, 0, 0, 255}},
                       {{130, 180}, {0, 0}, {0, 255, 0, 128}},
                       {{290, 275}, {0, 0}, {0, 0, 255, 200}});
    };
    Image whole(W, H);
    SoftwareRasterizer wholeRaster(whole);
    draw(wholeRaster);

    Image pieces(W, H);
    SoftwareRasterizer pieceRaster(pieces);
    pieceRaster.Clear({1, 2, 3, 4});
    // Uneven pieces, so clip edges cut through every primitive somewhere.
    const int xs[] = {0, 37, 111, 112, 205, W};
    const int rows[] = {0, 29, 130, 131, 222, H};
    for (int i = 0; i + 1 < 6; ++i) {
        for (int j = 0; j + 1 < 6; ++j) {
            pieceRaster.SetClip(xs[i], rows[j], xs[i + 1], rows[j + 1]);
            draw(pieceRaster);
        }
    }
    int wrong = 0;
    for (int i = 0; i < W * H; ++i) {
        if (pieces.data()[i] != whole.data()[i] && ++wrong <= 5) {
            ADD_FAILURE() << "pixel " << i % W << "," << i / W << ": " << std::hex
                          << pieces.data()[i] << " instead of " << whole.data()[i];
        }
    }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
