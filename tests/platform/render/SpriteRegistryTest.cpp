/*
 * Draws the game's sprites into an atlas and reads pixels back to check their shape, shade and
 * size at densities 1 and 2. For each of those tests the fixture makes a headless device and then
 * a registry on it, and AtBody turns a point in body units into an atlas pixel, so the same points
 * serve both densities. Nine-slice geometry is checked on a hand-made sprite without a device. The
 * last test takes the whole path, from the atlas through a tinted quad to the pixels of a frame.
 */
#include "platform/render/SpriteRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/GameSprites.h"
#include "platform/render/RenderDevice.h"

namespace {

using platform::Image;
using platform::Pixel;
using platform::RenderDevice;
using platform::Sprite;
using platform::SpriteRegistry;

// Atlas pixel of a point given in body units of the sprite (body spans -0.5..0.5, y up).
Pixel AtBody(const SpriteRegistry& registry, const Sprite& s, glm::vec2 p) {
    const Image& atlas = registry.atlas();
    // `t` runs from 0 to 1 over the sprite's whole extent, shadow margin included, and not just
    // over the body.
    const glm::vec2 t = (p - s.extentMin) / (s.extentMax - s.extentMin);
    const float u = s.uvMin.x + t.x * (s.uvMax.x - s.uvMin.x);
    // Atlas rows run downwards while body y runs up, hence the flip. With extents of -0.75 to
    // 0.75, y = 0.5 gives t.y = 1.25 / 1.5, about 0.83, and so a row about 0.17 of the way down
    // the rectangle.
    const float v = s.uvMin.y + (1.0f - t.y) * (s.uvMax.y - s.uvMin.y);
    // The casts round down, so a point exactly on the right or bottom extent would fall one pixel
    // outside the sprite's rectangle. Points passed in should lie inside the extents.
    return atlas.At(static_cast<int>(u * atlas.width()), static_cast<int>(v * atlas.height()));
}

class Sprites : public ::testing::TestWithParam<float> {
protected:
    // The parameter is the density, given to device and registry alike. A failed ASSERT here keeps
    // the test body from running, so the tests use both pointers without checking them.
    void SetUp() override {
        device = RenderDevice::CreateHeadless(270, 480, GetParam()).Take();
        ASSERT_TRUE(device);
        auto created =
            SpriteRegistry::Create(*device, GetParam(), sumcross::content::GameSprites());
        ASSERT_TRUE(created) << created.error();
        registry = created.Take();
    }
    // Declared before the registry made from it, so the registry is destroyed first.
    std::unique_ptr<RenderDevice> device;
    std::unique_ptr<SpriteRegistry> registry;
};

TEST_P(Sprites, EveryNamedSpriteExistsInOneAtlas) {
    for (const char* name :
         {"tile",   "tileLifted",    "cell",        "sphere",     "circle",     "square",  "card",
          "button", "buttonOutline", "sliderTrack", "sliderFill", "sliderKnob", "padlock", "tick",
          "bulb",   "pause",         "soundOn",     "soundOff",   "close",      "play",    "undo",
          "sun",    "moon",          "ring",        "badge"}) {
        const Sprite* s = registry->Find(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_EQ(s->texture, registry->texture()) << name;
        EXPECT_GT(s->aspect, 0.0f) << name;
        EXPECT_LT(s->uvMin.x, s->uvMax.x) << name;
        // The extents may reach beyond the body, for a shadow, but never cut into it.
        EXPECT_LE(s->extentMin.x, -0.5f) << name;
        EXPECT_GE(s->extentMax.y, 0.5f) << name;
        // Every sprite draws something solid in its own rectangle of the atlas.
        const Image& atlas = registry->atlas();
        // The highest alpha in the rectangle has to pass 80 of 255. The bar is low because some
        // sprites are translucent throughout: the outline of "cell" is only about 0.35 * 255 = 89.
        int most = 0;
        for (int row = static_cast<int>(s->uvMin.y * atlas.height());
             row < static_cast<int>(s->uvMax.y * atlas.height()); ++row) {
            for (int x = static_cast<int>(s->uvMin.x * atlas.width());
                 x < static_cast<int>(s->uvMax.x * atlas.width()); ++x) {
                most = std::max(most, static_cast<int>(atlas.At(x, row).a));
            }
        }
        EXPECT_GT(most, 80) << name;
    }
    EXPECT_EQ(registry->Find("no such sprite"), nullptr);
}

TEST_P(Sprites, TileIsNearWhiteWithRoundCornersAndAShadowBelow) {
    const Sprite& tile = *registry->Find("tile");
    const Pixel centre = AtBody(*registry, tile, {0, 0});
    EXPECT_GE(centre.r, 245);
    EXPECT_EQ(centre.a, 255);
    // The rounded corner leaves the body's very corner clear of the face.
    EXPECT_LT(AtBody(*registry, tile, {0.49f, 0.49f}).a, 40);
    // Under the body: soft, dark, partly transparent.
    const Pixel shadow = AtBody(*registry, tile, {0.0f, -0.56f});
    EXPECT_GT(shadow.a, 10);
    EXPECT_LT(shadow.a, 200);
    EXPECT_LT(shadow.r, 40);
    // The lifted tile's shadow reaches further down.
    const Sprite& lifted = *registry->Find("tileLifted");
    EXPECT_LT(lifted.extentMin.y, tile.extentMin.y);
    EXPECT_GT(AtBody(*registry, lifted, {0.0f, -0.72f}).a,
              AtBody(*registry, tile, {0.0f, -0.72f}).a);
}

TEST_P(Sprites, CellIsATranslucentOutline) {
    const Sprite& cell = *registry->Find("cell");
    const Pixel inside = AtBody(*registry, cell, {0, 0});
    // The body ends at 0.5, so 0.475 lies just inside its top edge, on the outline.
    const Pixel edge = AtBody(*registry, cell, {0.0f, 0.475f});
    EXPECT_GT(inside.a, 5);
    EXPECT_LT(inside.a, 40);
    EXPECT_NEAR(edge.a, 0.35 * 255, 20);
}

TEST_P(Sprites, SizeFollowsDensity) {
    const Sprite& tile = *registry->Find("tile");
    const float widthPx = (tile.uvMax.x - tile.uvMin.x) * registry->atlas().width();
    // The rectangle includes the margins, so its width is divided by the extent to get the body
    // alone: 144 pixels over an extent of 1.5 would be a body of 96. The tolerance below leaves
    // room for rounding to whole pixels.
    const float bodyPx = widthPx / (tile.extentMax.x - tile.extentMin.x);
    EXPECT_NEAR(bodyPx, 96.0f * GetParam(), 1.5f);
}

INSTANTIATE_TEST_SUITE_P(Densities, Sprites, ::testing::Values(1.0f, 2.0f));

TEST(NineSlice, CornersKeepTheirSizeAndTheMiddleStretches) {
    Sprite s;
    s.border = 0.25f;
    s.extentMin = {-0.75f, -0.75f};  // a shadow margin of a quarter body on every side
    s.extentMax = {0.75f, 0.75f};
    std::vector<platform::QuadDraw> quads;
    platform::AppendNineSlice(s, {100, 100}, {300, 160}, 20.0f, {1, 1, 1, 1}, quads);
    // The pieces come in rows from the bottom left, so 0 is the bottom-left corner and 4 the
    // middle. Corners 0 and 2 of a quad are its lowest and highest points.
    ASSERT_EQ(quads.size(), 9u);
    // Bottom-left piece: from the margin (20 px per quarter body) to the corner size.
    EXPECT_FLOAT_EQ(quads[0].corners[0].x, 80.0f);
    EXPECT_FLOAT_EQ(quads[0].corners[0].y, 80.0f);
    EXPECT_FLOAT_EQ(quads[0].corners[2].x, 120.0f);
    EXPECT_FLOAT_EQ(quads[0].corners[2].y, 120.0f);
    // Middle piece spans the stretched body and samples the texture's middle third.
    EXPECT_FLOAT_EQ(quads[4].corners[0].x, 120.0f);
    // The right edge of the body less one corner: 300 - 20. In the texture the first cut lies
    // after margin and border, 0.25 + 0.25 of an extent of 1.5, which is one third.
    EXPECT_FLOAT_EQ(quads[4].corners[2].x, 280.0f);
    EXPECT_NEAR(quads[4].uvs[0].x, 1.0f / 3.0f, 1e-5f);
    EXPECT_NEAR(quads[4].uvs[2].x, 2.0f / 3.0f, 1e-5f);
    // A body smaller than two corners clamps the corners instead of folding over.
    quads.clear();
    // Two corners of 20 need 40 pixels and the body has 30. Unclamped, the middle piece would
    // start at 20 and end at 10.
    platform::AppendNineSlice(s, {0, 0}, {30, 30}, 20.0f, {1, 1, 1, 1}, quads);
    for (const auto& q : quads) {
        EXPECT_LE(q.corners[0].x, q.corners[2].x);
    }
}

TEST(SpriteOnScreen, TintedTileShowsItsColourAtItsCentre) {
    auto device = RenderDevice::CreateHeadless(200, 200);
    ASSERT_TRUE(device);
    auto registry = SpriteRegistry::Create(*device, 1.0f, sumcross::content::GameSprites());
    ASSERT_TRUE(registry);
    const Sprite& tile = *registry->Find("tile");
    device->Clear({0, 0, 0, 1});
    platform::QuadDraw q;
    q.texture = tile.texture;
    q.tint = {0.8f, 0.49f, 0.16f, 1};
    const auto corners = tile.LocalCorners({80, 80});
    for (int i = 0; i < 4; ++i) {
        // LocalCorners gives offsets around the sprite's own origin; adding the centre places them
        // on the screen.
        q.corners[i] = glm::vec2{100, 100} + corners[i];
    }
    q.uvs = tile.Uvs();
    device->DrawQuad(q);
    auto frame = device->ReadPixels();
    ASSERT_TRUE(frame);
    const Pixel centre = frame->At(100, 100);
    // The tint multiplies the tile's near-white face: 0.8, 0.49 and 0.16 of 255 are about 204, 125
    // and 41, and the face, being slightly below 255, lowers them a little.
    EXPECT_NEAR(centre.r, 200, 6);
    EXPECT_NEAR(centre.g, 122, 6);
    EXPECT_NEAR(centre.b, 40, 6);
    // The 80 pixel body around 100 ends 40 pixels away, so a point 90 away is clear of the tile
    // and its shadow and keeps the cleared colour.
    EXPECT_EQ(frame->At(100, 190), (Pixel{0, 0, 0, 255}));
}

}  // namespace
