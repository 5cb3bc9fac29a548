// The icon tool: every size of an icon theme, the tile and its "+" where a desktop shows them,
// and one picture at every size.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "../RunSumcross.h"
#include "../TempDir.h"
#include "platform/render/Image.h"

namespace {

namespace fs = std::filesystem;
using platform::Image;
using platform::Pixel;

#ifndef SUMCROSS_ICON_TOOL
#define SUMCROSS_ICON_TOOL ""  // a build without packaging/ has no icon tool
#endif

int Distance(Pixel a, Pixel b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

TEST(IconTool, DrawsTheTileWithAPlusAtEverySize) {
    if (std::string(SUMCROSS_ICON_TOOL).empty()) {
        GTEST_SKIP() << "built without the packaging files";
    }
    testsupport::TempDir dir;
    const auto run = testsupport::RunShell(std::string("'") + SUMCROSS_ICON_TOOL + "' '" +
                                           dir.path().string() + "' test.Icon 2>&1");
    ASSERT_EQ(run.status, 0) << run.output;

    const Pixel ink{41, 26, 15, 255};     // the tiles' characters (0.16, 0.1, 0.06)
    const Pixel face{200, 122, 40, 255};  // the default tint (0.8, 0.49, 0.16) on the white face
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        SCOPED_TRACE(size);
        const std::string side = std::to_string(size);
        auto loaded = Image::Load((dir.path() / (side + "x" + side) / "apps" / "test.Icon.png"));
        ASSERT_TRUE(loaded) << loaded.error();
        const std::unique_ptr<Image> image = loaded.Take();
        const Image& icon = *image;
        ASSERT_EQ(icon.width(), size);
        ASSERT_EQ(icon.height(), size);
        // Where the pixels lie as fractions of the side, so that every size shows the same.
        auto at = [&](float x, float y) { return icon.At(int(x * size), int(y * size)); };
        EXPECT_LE(Distance(at(0.5f, 0.44f), ink), 6) << "the centre of the plus";
        EXPECT_LE(Distance(at(0.2f, 0.2f), face), 12) << "the tile's face beside the plus";
        EXPECT_EQ(at(0.01f, 0.01f).a, 0) << "a corner outside the rounded tile";
        EXPECT_EQ(at(0.99f, 0.5f).a, 0) << "right of the tile";
    }

    std::ifstream svg(dir.path() / "scalable" / "apps" / "test.Icon.svg");
    std::stringstream text;
    text << svg.rdbuf();
    EXPECT_EQ(text.str().rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u) << text.str();
    EXPECT_NE(text.str().find("fill=\"#291a0f\""), std::string::npos) << "the plus in the ink";
    EXPECT_NE(text.str().find("fill=\"#c87a28\""), std::string::npos) << "the tinted face";
    EXPECT_NE(text.str().find("</svg>"), std::string::npos);
}

}  // namespace
