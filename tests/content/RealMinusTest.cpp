// The minus sign is drawn as U+2212, as wide as "+", on tiles and labels, while the stored
// characters stay "-": the tile's MathSymbol, its text, the level id in the HUD label.
#include <gtest/gtest.h>

#include "../board/PuzzleFixture.h"
#include "platform/core/Utf8.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/TextMesh.h"
#include "platform/render/UiDrawItem.h"
#include "platform/ui/UiLabel.h"

using namespace sumcross;

namespace {

// Checks the replacement on plain strings first, then the glyph widths in the font, without a
// scene.
TEST(RealMinus, EveryHyphenBecomesAMinusSignAsWideAsPlus) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"-1", "\u22121"}, {"9-4=5", "9\u22124=5"}, {"+ +1", "+ +1"},
                 {"", ""},          {"--", "\u2212\u2212"},  {"\u00d72", "\u00d72"}};
    for (const auto& c : cases) {
        EXPECT_EQ(platform::WithRealMinus(c.in), c.out) << c.in;
    }
    // The font atlas needs a render device to be created; a small headless one does, since nothing
    // is drawn here.
    auto device = platform::RenderDevice::CreateHeadless(16, 16).Take();
    ASSERT_NE(device, nullptr);
    auto font = platform::FontAtlas::Create(*device).Take();
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->HasGlyph(0x2212));
    EXPECT_FLOAT_EQ(font->Layout("\u2212", 1).width, font->Layout("+", 1).width);
    // Shows that the equal widths above are not simply true of every sign in this font.
    EXPECT_LT(font->Layout("-", 1).width, font->Layout("+", 1).width) << "why it matters";
}

using RealMinusSceneTest = testsupport::PuzzleFixture;

TEST_F(RealMinusSceneTest, TilesAndTheLevelLabelDrawAMinusAndKeepTheirCharacters) {
    StartLevel("-1");
    int minusTiles = 0;
    for (platform::SceneObject* tile : LinkageUtils::FindAllMathObjects()) {
        const auto* mesh = tile->FindChild("Text")->GetComponent<platform::TextMesh>();
        // Expected of every tile, not only of those holding a minus, while the character check
        // below applies to the minus tiles alone.
        EXPECT_TRUE(mesh->realMinus);
        if (tile->GetComponent<MathObject>()->MathSymbol == '-') {
            ++minusTiles;
            EXPECT_EQ(mesh->text, "-") << "the tile's own text keeps the stored character";
        }
    }
    // Makes sure that the check on the stored character ran at least once.
    EXPECT_GT(minusTiles, 0);

    const auto* label =
        platform::SceneManager::ActiveScene().Find("levelValue")->GetComponent<platform::UiLabel>();
    EXPECT_EQ(label->text, "-1") << "the label holds the level id unchanged";
    // The label's own text keeps the hyphen, so the replacement can only be seen in the draw items
    // built from the scene. One item with exactly this text is enough; the rest of the list does
    // not matter.
    std::vector<platform::UiDrawItem> items;
    platform::UiSystem::BuildDrawList(platform::SceneManager::ActiveScene(), items);
    bool drawn = false;
    for (const platform::UiDrawItem& item : items) {
        drawn = drawn || item.text == "\u22121";
    }
    EXPECT_TRUE(drawn) << "the HUD draws the level id with a real minus";
}

}  // namespace
