/*
 * Parses the JSON text that DescribeScreen returns and compares it with the live scene, so the
 * expected positions come from the objects themselves and not from fixed numbers. Each report is a
 * snapshot: after a drag or a scene change the test has to ask for a new one. Positions go from
 * board to screen through the fixture, then from screen to page through Page, and ExpectAt
 * compares the result.
 */
#include "app/web/PageProbe.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../../board/PuzzleFixture.h"

namespace {

using nlohmann::json;

// The browser tests touch where this report says: its page coordinates must be the screen's,
// flipped to y down and divided by the pixel density, and its link flags the board's.
class PageProbeTest : public testsupport::PuzzleFixture {
protected:
    void SetUp() override {
        PuzzleFixture::SetUp();
        // Page repeats these numbers: with density 2 the screen point (540, 1920), top middle,
        // becomes page point (270, 0). Changing the size or density here means changing Page and
        // the expected 540 x 960 as well.
        platform::Screen::Set(1080, 1920, 2);  // a phone: 540 x 960 CSS pixels
    }
    static json Report(std::vector<std::string_view> widgets = {}) {
        return json::parse(sumcross::web::DescribeScreen(widgets));
    }
    // The page point of a screen point.
    static glm::vec2 Page(glm::vec2 screen) { return {screen.x / 2, (1920 - screen.y) / 2}; }
    static void ExpectAt(const json& entry, glm::vec2 page) {
        EXPECT_NEAR(entry["x"].get<float>(), page.x, 0.01f) << entry;
        EXPECT_NEAR(entry["y"].get<float>(), page.y, 0.01f) << entry;
    }
};

TEST_F(PageProbeTest, BoardIsReportedInPagePixelsAndFollowsALink) {
    StartLevel("+1");
    json report = Report({"HintButton", "NoSuchWidget"});
    EXPECT_EQ(report["scene"], "EmptySimple");
    EXPECT_EQ(report["state"], "Playing");
    EXPECT_EQ(report["width"], 540);
    EXPECT_EQ(report["height"], 960);

    const auto tiles = sumcross::LinkageUtils::FindAllMathObjects();
    const auto cells = sumcross::LinkageUtils::FindAllPlaceHolders();
    ASSERT_EQ(report["tiles"].size(), tiles.size());
    ASSERT_EQ(report["cells"].size(), cells.size());
    // Entries are matched by index, so the report has to list tiles in the order of
    // FindAllMathObjects, and cells in that of FindAllPlaceHolders.
    for (size_t i = 0; i < tiles.size(); ++i) {
        const json& entry = report["tiles"][i];
        EXPECT_EQ(entry["symbol"],
                  std::string(1, tiles[i]->GetComponent<sumcross::MathObject>()->MathSymbol));
        ExpectAt(entry, Page(ToScreen(Where(tiles[i]))));
        EXPECT_FALSE(entry["linked"]);
    }
    for (size_t i = 0; i < cells.size(); ++i) {
        ExpectAt(report["cells"][i], Page(ToScreen(Where(cells[i]))));
        EXPECT_FALSE(report["cells"][i]["filled"]);
    }
    const platform::SceneObject* hint = platform::SceneManager::ActiveScene().Find("HintButton");
    ASSERT_NE(hint, nullptr);
    ExpectAt(report["widgets"]["HintButton"],
             Page(hint->GetComponent<platform::UiElement>()->ScreenRect().Center()));
    // Asked with contains because operator[] on this non-const json would insert a null entry for
    // the missing name.
    EXPECT_FALSE(report["widgets"].contains("NoSuchWidget"));

    // A tile a press reaches, dragged into the first cell, shows up linked there.
    size_t reachable = 0;
    // The bound is tested first, so the index never runs past the last tile; ending at
    // tiles.size() means no tile was reachable.
    while (reachable < tiles.size() && !report["tiles"][reachable]["reachable"]) {
        ++reachable;
    }
    ASSERT_LT(reachable, tiles.size()) << report;
    DragTile(tiles[reachable], Where(cells[0]));
    report = Report();
    EXPECT_TRUE(report["tiles"][reachable]["linked"]) << report;
    EXPECT_TRUE(report["cells"][0]["filled"]) << report;
}

TEST_F(PageProbeTest, OutsideThePuzzleThereIsNoStateAndNoBoard) {
    platform::SceneManager::RegisterScene("Empty",
                                          [](platform::Scene& s) { s.CreateObject("Nothing"); });
    platform::SceneManager::LoadSceneNow("Empty");
    // A const json must not be read at a missing key, so tiles and cells have to be present even
    // when empty, while state is tested with contains.
    const json report = Report();
    EXPECT_EQ(report["scene"], "Empty");
    EXPECT_FALSE(report.contains("state"));
    EXPECT_TRUE(report["tiles"].empty());
    EXPECT_TRUE(report["cells"].empty());
}

}  // namespace
