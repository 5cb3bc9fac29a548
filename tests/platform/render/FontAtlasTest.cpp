/*
 * Decodes UTF-8 strings, then builds a glyph atlas on a headless device and checks what it lays
 * out, caches and draws. The Text fixture makes a new 200x200 device and atlas for each test, with
 * the ten digits already rasterised, so counts start from a known state. Layout returns glyph
 * boxes relative to a pivot, y up, together with their place in the atlas texture. The drawing
 * test passes those boxes and texture coordinates to DrawQuad and reads a pixel back.
 */
#include "platform/render/FontAtlas.h"

#include <gtest/gtest.h>

#include "platform/core/Utf8.h"
#include "platform/render/RenderDevice.h"

namespace {

using platform::FontAtlas;
using platform::RenderDevice;
using platform::TextAlign;
using platform::TextLayout;

TEST(Utf8, DecodesAndReplacesMalformedSequences) {
    struct Case {
        const char* text;
        std::u32string expected;
    };
    // A rejected sequence gives one U+FFFD for all its bytes: C0 AF and ED A0 80 each become a
    // single replacement, so a decoder that replaced byte by byte would fail. In "\xC3x" only the
    // lead byte is replaced, and decoding resumes at the x.
    const Case cases[] = {
        {"+ +1", U"+ +1"},
        {"×2",
         U"\u00D7"
         U"2"},
        {"÷4",
         U"\u00F7"
         U"4"},
        {"\xE2\x82\xAC", U"\u20AC"},          // three bytes
        {"\xF0\x9F\x99\x82", U"\U0001F642"},  // four bytes
        {"a\xFFz", U"a\uFFFDz"},              // bad lead byte
        {"\xC3", U"\uFFFD"},                  // cut off
        {"\xC0\xAF", U"\uFFFD"},              // overlong '/'
        {"\xED\xA0\x80", U"\uFFFD"},          // surrogate
        {"\xC3x", U"\uFFFDx"},                // missing continuation keeps the next char
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::DecodeUtf8(c.text), c.expected) << c.text;
    }
}

class Text : public ::testing::Test {
protected:
    // A failed ASSERT here makes gtest skip the test body, so the tests use device and font
    // without checking them.
    void SetUp() override {
        device = RenderDevice::CreateHeadless(200, 200).Take();
        ASSERT_TRUE(device);
        platform::FontAtlasDef def;
        def.warmUp = "0123456789";
        auto created = FontAtlas::Create(*device, def);
        ASSERT_TRUE(created) << created.error();
        font = created.Take();
    }
    // Declared before font so that it is destroyed after it: the atlas is built on this device.
    std::unique_ptr<RenderDevice> device;
    std::unique_ptr<FontAtlas> font;
};

TEST_F(Text, TimesAndDivideSignsHaveGlyphs) {
    EXPECT_TRUE(font->HasGlyph(U'\u00D7'));
    EXPECT_TRUE(font->HasGlyph(U'\u00F7'));
    const TextLayout layout = font->Layout("×÷", 1.0f);
    ASSERT_EQ(layout.glyphs.size(), 2u);
    EXPECT_EQ(layout.glyphs[0].codepoint, U'\u00D7');
    EXPECT_EQ(layout.glyphs[1].codepoint, U'\u00F7');
    for (const auto& g : layout.glyphs) {
        // With font size 1 the limit is a fifth of the font size, which an empty box would not
        // reach.
        EXPECT_GT(g.max.x - g.min.x, 0.2f);
        EXPECT_GT(g.uvMax.x, g.uvMin.x);
    }
}

TEST_F(Text, GlyphsAreRasterisedOnceAndReused) {
    const int afterWarmUp = font->rasterisations();
    // One rasterisation for each character of the fixture's warm-up string.
    EXPECT_EQ(afterWarmUp, 10);
    font->Layout("123", 0.5f);
    EXPECT_EQ(font->rasterisations(), afterWarmUp);  // warm-up covered them
    const TextLayout first = font->Layout("×2 ÷4 ×", 1.0f);
    EXPECT_EQ(font->rasterisations(), afterWarmUp + 3);  // ×, ÷ and the space, once each
    const TextLayout second = font->Layout("×2 ÷4 ×", 1.0f);
    EXPECT_EQ(font->rasterisations(), afterWarmUp + 3);
    ASSERT_EQ(second.glyphs.size(), first.glyphs.size());
    // The same corner in the texture means the second layout points at the stored glyph, not at a
    // new copy of it.
    EXPECT_EQ(second.glyphs[0].uvMin, first.glyphs[0].uvMin);
}

TEST_F(Text, AlignmentPlacesThePivotAndScalesWithFontSize) {
    const TextLayout centre = font->Layout("88", 2.0f, TextAlign::Center);
    const TextLayout left = font->Layout("88", 2.0f, TextAlign::Left);
    const TextLayout right = font->Layout("88", 2.0f, TextAlign::Right);
    ASSERT_EQ(centre.glyphs.size(), 2u);
    // Centre: symmetric about the pivot (within the glyphs' side bearings).
    EXPECT_NEAR(centre.glyphs[0].min.x, -centre.glyphs[1].max.x, 0.05f);
    // Left alignment starts the text at the pivot and right alignment ends it there, so the boxes
    // lie wholly on one side of x = 0.
    EXPECT_GE(left.glyphs[0].min.x, 0.0f);
    EXPECT_LE(right.glyphs[1].max.x, 0.0f);
    EXPECT_NEAR(left.width, right.width, 1e-4f);
    // The pivot is the block's vertical middle: an "8" sits across y = 0.
    EXPECT_LT(centre.glyphs[0].min.y, 0.0f);
    EXPECT_GT(centre.glyphs[0].max.y, 0.0f);
    const TextLayout half = font->Layout("88", 1.0f, TextAlign::Center);
    EXPECT_NEAR(half.width * 2.0f, centre.width, 1e-4f);
    EXPECT_NEAR(half.lineHeight * 2.0f, centre.lineHeight, 1e-4f);
}

TEST_F(Text, LinesStackDownwardsAroundTheMiddle) {
    const TextLayout two = font->Layout("1\n2", 1.0f);
    ASSERT_EQ(two.glyphs.size(), 2u);
    EXPECT_EQ(two.lines, 2);
    // Both glyphs stand on their own baselines, so their lower edges differ by one line height;
    // the tolerance allows for small differences in the digits' shapes.
    EXPECT_NEAR(two.glyphs[0].min.y - two.glyphs[1].min.y, two.lineHeight, 0.02f);
    EXPECT_NEAR(two.glyphs[0].max.y, -two.glyphs[1].min.y, 0.35f);
    EXPECT_TRUE(font->Layout("", 1.0f).glyphs.empty());
}

TEST_F(Text, DrawnGlyphShowsWhiteTintedText) {
    device->Clear({0, 0, 0, 1});
    const TextLayout layout = font->Layout("I", 120.0f);
    ASSERT_EQ(layout.glyphs.size(), 1u);
    const auto& g = layout.glyphs[0];
    const glm::vec2 pivot{100, 100};
    device->DrawQuad(platform::QuadDraw::Rect(font->texture(), pivot + g.min, pivot + g.max,
                                              {0, 1, 0, 1}, g.uvMin, g.uvMax));
    auto frame = device->ReadPixels();
    ASSERT_TRUE(frame);
    const glm::vec2 mid = pivot + 0.5f * (g.min + g.max);
    // Frame rows count from the top while the layout counts y upwards: in this 200 px frame, y 100
    // is row 99.
    const platform::Pixel p =
        frame->At(static_cast<int>(mid.x), frame->height() - 1 - static_cast<int>(mid.y));
    EXPECT_EQ(p.r, 0);
    // The black background has no red either, so only the green value proves that the glyph was
    // drawn.
    EXPECT_GT(p.g, 240);
}

TEST(FontAtlasErrors, MissingFontIsAClearError) {
    auto device = RenderDevice::CreateHeadless(10, 10);
    ASSERT_TRUE(device);
    platform::FontAtlasDef def;
    def.fontPath = "/nonexistent/NoSuchFont.ttf";
    auto font = FontAtlas::Create(*device, def);
    EXPECT_FALSE(font);
    EXPECT_NE(font.error().find("/nonexistent/NoSuchFont.ttf"), std::string::npos);
}

}  // namespace
