// Placed and loose tiles never look alike: replayed into the game, a placed tile lies flat in
// its cell (no shadow, no cell outline, its own size), a loose one stands up (a shadow under it,
// a little larger), and the difference is there in the grey values of the screenshot alone.
#include <gtest/gtest.h>

#include <string>

#include "../TempDir.h"
#include "ReplayRun.h"
#include "game/UserData.h"
#include "platform/render/Image.h"
#include "platform/store/PlayerPrefs.h"

using testsupport::ReplayResult;
using testsupport::ReplayScript;
using testsupport::RunReplay;

namespace {

using testsupport::WindowRect;

/// Mean grey value (0..255) of a band just under a tile, across its middle.
double GreyUnder(const platform::Image& image, const WindowRect& tile) {
    double sum = 0;
    int n = 0;
    const int top = static_cast<int>(tile.y + tile.h) + 1;
    for (int row = top; row < top + static_cast<int>(tile.h * 0.08) + 2; ++row) {
        for (int x = static_cast<int>(tile.x + tile.w * 0.2); x < tile.x + tile.w * 0.8; ++x) {
            const platform::Pixel p = image.At(x, row);
            sum += 0.299 * p.r + 0.587 * p.g + 0.114 * p.b;
            ++n;
        }
    }
    return n > 0 ? sum / n : 0;
}

TEST(TileLookReplay, APlacedTileLiesFlatAndALooseOneStandsUpEvenInGrey) {
    testsupport::TempDir scratch;
    const ReplayResult look = RunReplay(scratch.path(), ReplayScript{}, 5, "--level '+1'");
    platform::PlayerPrefs::Open(scratch.path());
    const std::string solution = (*sumcross::UserData::GetGameSave("+1")->equationStrings)[0];
    platform::PlayerPrefs::Close();

    // Drop the tile of the first cell into it.
    const nlohmann::json& cell = look.dump["cells"][0];
    ReplayScript script;
    for (const nlohmann::json& tile : look.dump["tiles"]) {
        if (tile["symbol"] == std::string(1, solution[0])) {
            const auto [fx, fy] = ReplayResult::Centre(tile);
            const auto [tx, ty] = ReplayResult::Centre(cell);
            script.Drag(10, fx, fy, tx, ty);
            break;
        }
    }
    testsupport::TempDir dir;
    const std::string shot = (dir.path() / "shot.png").string();
    const ReplayResult r =
        RunReplay(dir.path(), script, 80, "--level '+1' --screenshot '" + shot + "'");
    auto image = platform::Image::Load(shot);
    ASSERT_TRUE(image) << image.error();

    nlohmann::json placed;
    std::vector<nlohmann::json> loose;
    for (const nlohmann::json& tile : r.dump["tiles"]) {
        (tile["linkedCell"].is_null() ? loose.push_back(tile) : (void)(placed = tile));
    }
    ASSERT_FALSE(placed.is_null()) << "the dropped tile should have linked";
    const WindowRect p = WindowRect::Of(placed);
    const WindowRect c = WindowRect::Of(r.dump["cells"][0]);
    // Its own size, square in its cell.
    EXPECT_NEAR(p.w, c.w, 1.0);
    EXPECT_NEAR(p.x, c.x, 1.5);

    // A loose tile whose band below is clear of every other tile and cell.
    int compared = 0;
    const double flat = GreyUnder(*image, p);
    for (const nlohmann::json& tile : loose) {
        const WindowRect t = WindowRect::Of(tile);
        EXPECT_GT(t.w, c.w * 1.03) << "a loose tile stands a little larger than a cell";
        const WindowRect band{t.x, t.y + t.h, t.w, t.h * 0.3};
        bool clear = true;
        for (const nlohmann::json& other : r.dump["tiles"]) {
            clear = clear && (other == tile || !band.Overlaps(WindowRect::Of(other)));
        }
        for (const nlohmann::json& other : r.dump["cells"]) {
            clear = clear && !band.Overlaps(WindowRect::Of(other));
        }
        if (!clear) {
            continue;
        }
        ++compared;
        EXPECT_LT(GreyUnder(*image, t), flat - 12)
            << "a loose tile should cast a shadow that a placed one does not";
    }
    EXPECT_GT(compared, 0) << "no loose tile with a clear band under it to compare";
}

}  // namespace
