/*
 * Draws into a headless RenderDevice and compares pixels of the frame read back from it. The
 * HeadlessFrame fixture gives each test its own 120x200 device and a white 8x8 texture, so a
 * quad's tint alone decides its colour. A test clears, draws, calls Frame and samples points
 * inside and outside the expected shape. Draw calls measure y from the bottom and images store
 * rows from the top; AtScreen converts between the two. The last test makes its own devices to
 * check that failures come back as results with messages.
 */
#include "platform/render/RenderDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/render/Image.h"

namespace {

using platform::Color;
using platform::Image;
using platform::Pixel;
using platform::QuadDraw;
using platform::RenderDevice;

constexpr int WIDTH = 120;
constexpr int HEIGHT = 200;

// Reads a pixel with y measured up from the bottom, as the draw calls take it.
Pixel AtScreen(const Image& image, int x, int y) {
    // In a 200 px high frame, y 20 is row 179.
    return image.At(x, image.height() - 1 - y);
}

// Alpha is not compared, so an expected pixel's fourth value has no effect here.
void ExpectNear(Pixel actual, Pixel expected, int tolerance, const char* where) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << where;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << where;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << where;
}

class HeadlessFrame : public ::testing::Test {
protected:
    void SetUp() override {
        auto created = RenderDevice::CreateHeadless(WIDTH, HEIGHT, 2.0f);
        ASSERT_TRUE(created) << created.error();
        device = created.Take();
        Image white(8, 8);
        for (int row = 0; row < 8; ++row) {
            for (int x = 0; x < 8; ++x) {
                // White multiplied by a tint gives the tint itself, which lets the tests expect
                // plain tint colours.
                white.Set(x, row, {255, 255, 255, 255});
            }
        }
        texture = device->CreateTexture(white);
        ASSERT_TRUE(texture.valid());
    }

    Image Frame() {
        auto frame = device->ReadPixels();
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value. A failed read-back is recorded and the caller gets an empty image.
        EXPECT_TRUE(frame) << frame.error();
        return frame ? *frame : Image();
    }

    std::unique_ptr<RenderDevice> device;
    platform::TextureId texture;
};

TEST_F(HeadlessFrame, ReportsSizeAndDensityWithoutDisplay) {
    EXPECT_TRUE(device->headless());
    // The size is in pixels and the density does not scale it: density 2 still gives a frame 120
    // px wide.
    EXPECT_EQ(device->PixelWidth(), WIDTH);
    EXPECT_EQ(device->PixelHeight(), HEIGHT);
    EXPECT_FLOAT_EQ(device->PixelDensity(), 2.0f);
    EXPECT_EQ(device->RendererName(), "raster");
}

TEST_F(HeadlessFrame, AResizeTakesANewFrameWithinItsLimits) {
    // A drawn frame first, so the resize has an open frame's buffer to let go of.
    device->Clear({1, 0, 0, 1});
    device->Present();
    // A zero side, a negative side and a side one past the limit; the size is checked after each
    // refusal.
    for (const glm::ivec2 refused : {glm::ivec2(0, 10), glm::ivec2(10, -1),
                                     glm::ivec2(RenderDevice::MAX_OFFSCREEN_SIDE + 1, 10)}) {
        EXPECT_FALSE(device->ResizeOffscreen(refused)) << refused.x << "x" << refused.y;
        EXPECT_EQ(device->PixelSize(), glm::ivec2(WIDTH, HEIGHT))
            << "a refused size changes nothing";
    }
    ASSERT_TRUE(device->ResizeOffscreen({70, 50}));
    EXPECT_EQ(device->PixelSize(), glm::ivec2(70, 50));
    // A draw and a read-back before any clear go to the new frame (the old one is freed).
    device->DrawQuad(QuadDraw::Rect(texture, {0, 0}, {10, 10}, {1, 0, 0, 1}));
    const Image unclearedFrame = Frame();
    ASSERT_EQ(unclearedFrame.width(), 70);
    ExpectNear(AtScreen(unclearedFrame, 5, 5), {255, 0, 0, 255}, 0, "drawn before a clear");
    device->Clear({0, 0, 1, 1});
    // This quad fills the new top-right corner. A y flip that still used the old height would put
    // y 45 at row 154, outside the 50 rows.
    device->DrawQuad(QuadDraw::Rect(texture, {60, 40}, {70, 50}, {0, 1, 0, 1}));
    const Image frame = Frame();
    ASSERT_EQ(frame.width(), 70);
    ASSERT_EQ(frame.height(), 50);
    ExpectNear(AtScreen(frame, 5, 5), {0, 0, 255, 255}, 0, "cleared in the new frame");
    ExpectNear(AtScreen(frame, 65, 45), {0, 255, 0, 255}, 0, "its top-right corner drawn");
}

TEST_F(HeadlessFrame, TintedQuadShowsAtItsPixelsMeasuredFromTheBottom) {
    device->Clear({0, 0, 0, 1});
    // Bottom-left block, in y-up pixels.
    device->DrawQuad(QuadDraw::Rect(texture, {10, 10}, {40, 30}, {1.0f, 0.5f, 0.0f, 1.0f}));
    // Half-transparent blue over the left half of the frame's top.
    device->DrawQuad(QuadDraw::Rect(texture, {0, 150}, {60, 200}, {0, 0, 1, 0.5f}));
    const Image frame = Frame();
    ASSERT_EQ(frame.width(), WIDTH);
    ASSERT_EQ(frame.height(), HEIGHT);
    // Half of 255 is 127.5, which may round either way, so the tinted and the blended values get a
    // tolerance of 2.
    ExpectNear(AtScreen(frame, 25, 20), {255, 128, 0, 255}, 2, "inside the orange quad");
    ExpectNear(AtScreen(frame, 25, 45), {0, 0, 0, 255}, 0, "above the orange quad");
    ExpectNear(AtScreen(frame, 30, 175), {0, 0, 128, 255}, 2, "blended blue");
    ExpectNear(AtScreen(frame, 90, 175), {0, 0, 0, 255}, 0, "right of the blue quad");
}

TEST_F(HeadlessFrame, ParallelogramQuadFillsItsShapeOnly) {
    device->Clear({0, 0, 0, 1});
    QuadDraw q;
    q.texture = texture;
    q.tint = {0, 1, 0, 1};
    // A quad sheared to the right by 40 px over its height.
    q.corners = {glm::vec2{20, 50}, glm::vec2{60, 50}, glm::vec2{100, 130}, glm::vec2{60, 130}};
    device->DrawQuad(q);
    const Image frame = Frame();
    // At y 90, half way up, the sides have moved 20 px to the right and the shape spans x 40 to
    // 80, so 60 is its middle.
    ExpectNear(AtScreen(frame, 60, 90), {0, 255, 0, 255}, 2, "centre");
    // This point and the next lie inside the shape's bounding box but outside its slanted sides:
    // at y 125 the left side is at x 57.5, and at y 55 the right side is at x 62.5.
    ExpectNear(AtScreen(frame, 25, 125), {0, 0, 0, 255}, 0, "left of the top edge");
    ExpectNear(AtScreen(frame, 95, 55), {0, 0, 0, 255}, 0, "right of the bottom edge");
}

TEST_F(HeadlessFrame, UntexturedQuadsAndTexturedQuadsKeepTheirOrder) {
    device->Clear({0, 0, 0, 1});
    device->DrawQuad(QuadDraw::Rect({}, {0, 0}, {120, 200}, {1, 0, 0, 1}));
    device->DrawQuad(QuadDraw::Rect(texture, {0, 0}, {60, 200}, {0, 1, 0, 1}));
    device->DrawQuad(QuadDraw::Rect({}, {0, 0}, {30, 200}, {0, 0, 1, 1}));
    EXPECT_EQ(device->stats().quads, 3);
    const Image frame = Frame();
    // Neighbouring quads differ in texture, so each needs its own geometry call. Grouping them by
    // texture would save a call but break the overlap order checked below.
    EXPECT_EQ(device->stats().geometryCalls, 3);
    // All three quads cover x 10, the first two cover x 45 and only the first covers x 100, so
    // each sample shows the last quad drawn there.
    ExpectNear(AtScreen(frame, 10, 100), {0, 0, 255, 255}, 0, "last drawn");
    ExpectNear(AtScreen(frame, 45, 100), {0, 255, 0, 255}, 0, "middle");
    ExpectNear(AtScreen(frame, 100, 100), {255, 0, 0, 255}, 0, "first drawn");
}

TEST_F(HeadlessFrame, PolylineWidthAndColourFollowItsLength) {
    device->Clear({0, 0, 0, 1});
    const glm::vec2 points[] = {{10, 100}, {60, 100}, {110, 100}};
    // The width grows from 4 to 30 px over a length of 100 px. At x 12 it is about 4.5 px, so a
    // point 8 px above the line is clear of it; at x 105 it is about 28.7 px, so a point 10 px
    // above is still inside.
    device->DrawPolyline(points, 4.0f, 30.0f, {1, 0, 0, 1}, {0, 0, 1, 1});
    const Image frame = Frame();
    // Near the start the strip is red and thin, near the end blue and wide.
    EXPECT_GT(AtScreen(frame, 12, 100).r, 200);
    EXPECT_EQ(AtScreen(frame, 12, 108).r, 0);
    EXPECT_GT(AtScreen(frame, 105, 100).b, 200);
    EXPECT_GT(AtScreen(frame, 105, 110).b, 200);
    EXPECT_EQ(AtScreen(frame, 60, 120), (Pixel{0, 0, 0, 255}));
}

TEST_F(HeadlessFrame, DegeneratePolylinesDrawNothing) {
    device->Clear({0, 0, 0, 1});
    const glm::vec2 one[] = {{10, 10}};
    // Two equal points give a segment without length, and so without a direction to widen it
    // across.
    const glm::vec2 same[] = {{10, 10}, {10, 10}};
    device->DrawPolyline(one, 5, 5, {1, 1, 1, 1}, {1, 1, 1, 1});
    device->DrawPolyline(same, 5, 5, {1, 1, 1, 1}, {1, 1, 1, 1});
    device->DrawPolyline({}, 5, 5, {1, 1, 1, 1}, {1, 1, 1, 1});
    // Such lines are not counted either: they are dropped before they reach the statistics.
    EXPECT_EQ(device->stats().polylines, 0);
    EXPECT_EQ(AtScreen(Frame(), 10, 10), (Pixel{0, 0, 0, 255}));
}

TEST_F(HeadlessFrame, GradientRunsFromTopToBottom) {
    const Color top{0.0f, 0.2f, 0.4f, 1};
    const Color bottom{0.4f, 0.8f, 0.8f, 1};
    device->ClearGradient(top, bottom);
    const Image frame = Frame();
    ExpectNear(frame.At(5, 0), {0, 51, 102, 255}, 3, "top row");
    ExpectNear(frame.At(5, HEIGHT - 1), {102, 204, 204, 255}, 3, "bottom row");
    // Half way down, each channel is the mean of both ends: green is (0.2 + 0.8) / 2 = 0.5, or
    // about 128.
    ExpectNear(frame.At(100, HEIGHT / 2), {51, 128, 153, 255}, 4, "middle row");
}

TEST_F(HeadlessFrame, UnknownTextureIsSkippedNotDrawn) {
    device->Clear({0, 0, 0, 1});
    // The fixture creates one texture and 999 is not its id. Unlike the empty id, which draws a
    // plain tinted quad, an unknown id draws nothing; the white quad would cover the whole frame
    // if it were drawn.
    device->DrawQuad(QuadDraw::Rect({999}, {0, 0}, {120, 200}, {1, 1, 1, 1}));
    EXPECT_EQ(AtScreen(Frame(), 50, 50), (Pixel{0, 0, 0, 255}));
}

TEST_F(HeadlessFrame, ScreenshotIsAReadablePngOfTheFrameSize) {
    // The process id keeps test processes that run at the same time out of each other's directory.
    const auto dir =
        std::filesystem::temp_directory_path() / ("sumcross_png_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "frame.png").string();
    device->Clear({0, 0, 0, 1});
    device->DrawQuad(QuadDraw::Rect(texture, {0, 0}, {20, 20}, {1, 0, 0, 1}));
    ASSERT_TRUE(device->SavePng(path));
    auto loaded = Image::Load(path);
    ASSERT_TRUE(loaded) << loaded.error();
    EXPECT_EQ(loaded->width(), WIDTH);
    EXPECT_EQ(loaded->height(), HEIGHT);
    ExpectNear(AtScreen(*loaded, 5, 5), {255, 0, 0, 255}, 0, "red corner survives the file");
    std::filesystem::remove_all(dir);
}

TEST_F(HeadlessFrame, TextureUpdateReachingPastTheEdgeCopiesOnlyItsInsidePart) {
    // Texels 10 px wide: the 8x8 white texture over an 80x80 block.
    Image patch(2, 2);
    for (int row = 0; row < 2; ++row) {
        patch.Set(0, row, {0, 0, 255, 255});  // falls left of the texture
        patch.Set(1, row, {255, 0, 0, 255});
    }
    // Patch column 0 lands at x -1 and is dropped; column 1 lands at x 0, in rows 6 and 7. The
    // source has to be shifted by the same amount as the target, or the blue column would show at
    // x 0. A partly outside update still succeeds.
    ASSERT_TRUE(device->UpdateTexture(texture, -1, 6, patch));
    device->Clear({0, 0, 0, 1});
    device->DrawQuad(QuadDraw::Rect(texture, {0, 0}, {80, 80}, {1, 1, 1, 1}));
    const Image frame = Frame();
    // Rows 6 and 7 from the top are the bottom 20 px; filtering mixes in a little of the
    // neighbours.
    ExpectNear(AtScreen(frame, 5, 5), {255, 0, 0, 255}, 32, "texel (0, 7)");
    // The samples are texel centres: texel row 6 covers y 10 to 20 on the screen, so its middle is
    // y 15.
    ExpectNear(AtScreen(frame, 5, 15), {255, 0, 0, 255}, 32, "texel (0, 6)");
    ExpectNear(AtScreen(frame, 15, 5), {255, 255, 255, 255}, 32, "texel (1, 7) untouched");
    ExpectNear(AtScreen(frame, 5, 25), {255, 255, 255, 255}, 32, "texel (0, 5) untouched");
}

TEST_F(HeadlessFrame, RedrawAfterTextureUpdateShowsTheNewPixels) {
    const QuadDraw quad = QuadDraw::Rect(texture, {10, 10}, {30, 30}, {1, 1, 1, 1});
    device->Clear({0, 0, 0, 1});
    device->DrawQuad(quad);
    // Reading back here makes the device draw with the old texels, so a stale copy kept from this
    // frame would show as white after the update.
    ExpectNear(AtScreen(Frame(), 20, 20), {255, 255, 255, 255}, 0, "before the update");
    Image green(8, 8);
    for (int row = 0; row < 8; ++row) {
        for (int x = 0; x < 8; ++x) {
            green.Set(x, row, {0, 255, 0, 255});
        }
    }
    ASSERT_TRUE(device->UpdateTexture(texture, 0, 0, green));
    device->Clear({0, 0, 0, 1});
    device->DrawQuad(quad);
    ExpectNear(AtScreen(Frame(), 20, 20), {0, 255, 0, 255}, 0, "after the update");
}

TEST(RenderDeviceErrors, BadHeadlessSizeAndUnwritablePathFailWithMessages) {
    // One zero side is enough for a refusal, and the message must say that the size has to be
    // positive.
    auto bad = RenderDevice::CreateHeadless(0, 100);
    EXPECT_FALSE(bad);
    EXPECT_NE(bad.error().find("positive"), std::string::npos);

    auto device = RenderDevice::CreateHeadless(8, 8);
    ASSERT_TRUE(device);
    device->Clear({0, 0, 0, 1});
    // The directory does not exist, so the write fails; the failure comes back as a Status with a
    // text, as it does for Image::Load below.
    const platform::Status saved = device->SavePng("/nonexistent-dir/x/frame.png");
    EXPECT_FALSE(saved);
    EXPECT_FALSE(saved.message().empty());
    EXPECT_FALSE(Image::Load("/nonexistent-dir/none.png"));
}

}  // namespace
