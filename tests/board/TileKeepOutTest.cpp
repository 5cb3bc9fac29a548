// Tiles never rest under the HUD: dropped onto a control or a label, or pushed there, a loose
// tile slides to the nearest free spot in view, where a finger can pick it up again.
#include "board/TileKeepOut.h"

#include <gtest/gtest.h>

#include "PuzzleFixture.h"
#include "board/SimpleDraggable.h"
#include "platform/render/SpriteRenderer.h"

using namespace sumcross;
using platform::SceneObject;

namespace {

class TileKeepOutTest : public testsupport::PuzzleFixture {
protected:
    static MathLoader::Box WorldRectOf(const std::string& widget) {
        const SceneObject* o = platform::SceneManager::ActiveScene().Find(widget);
        EXPECT_NE(o, nullptr) << widget;
        const platform::UiRect r = o->GetComponent<platform::UiElement>()->ScreenRect();
        const platform::Camera* camera = platform::Camera::Main();
        const glm::vec3 lo = camera->ScreenToWorldPoint({r.min, 0});
        const glm::vec3 hi = camera->ScreenToWorldPoint({r.max, 0});
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    static MathLoader::Box Drawn(const SceneObject* tile) {
        const glm::vec2 size = tile->GetComponent<platform::SpriteRenderer>()->DrawnSize();
        const glm::vec2 c(tile->Position());
        return {c.x - size.x / 2, c.y - size.y / 2, size.x, size.y};
    }
    /// The tile rests clear of every HUD widget and inside the view, and a press reaches it.
    void ExpectFree(const SceneObject* tile, const std::string& what) {
        const MathLoader::Box drawn = Drawn(tile);
        for (const char* w : {"levelValue", "levelProgressSlider", "PauseButton", "HintButton"}) {
            EXPECT_FALSE(drawn.Overlaps(WorldRectOf(w)))
                << what << ": the tile at " << tile->Position().x << ", " << tile->Position().y
                << " still lies under " << w;
        }
        const MathLoader::Box view = TileKeepOut::View();
        EXPECT_GE(drawn.x, view.x - 0.01f) << what;
        EXPECT_LE(drawn.x + drawn.width, view.x + view.width + 0.01f) << what;
        EXPECT_GE(drawn.y, view.y - 0.01f) << what;
        EXPECT_LE(drawn.y + drawn.height, view.y + view.height + 0.01f) << what;
    }
};

TEST_F(TileKeepOutTest, ATileDroppedOnAControlOrALabelSlidesClearOfIt) {
    for (const char* widget : {"HintButton", "PauseButton", "levelValue", "levelProgressSlider"}) {
        StartLevel("+#");
        SceneObject* tile = LinkageUtils::FindAllMathObjects().front();
        const MathLoader::Box w = WorldRectOf(widget);
        DragTile(tile, {w.x + w.width / 2, w.y + w.height / 2}, 60);
        ExpectFree(tile, std::string("dropped on ") + widget);
        // And the player can carry it on into a cell.
        const PlaceHolder* cell = Board()[0][0];
        DragTile(tile, Where(cell));
        EXPECT_EQ(Linked(cell), tile->GetComponent<MathObject>()) << widget;
    }
}

TEST_F(TileKeepOutTest, ATilePushedUnderTheHintButtonComesOut) {
    StartLevel("+#");
    SceneObject* tile = LinkageUtils::FindAllMathObjects().back();
    const MathLoader::Box w = WorldRectOf("HintButton");
    // As if other tiles had shoved it there: no drag, just a resting tile in the wrong place.
    tile->SetPosition({w.x + w.width / 2, w.y + w.height / 2, 0});
    Idle(60);
    ExpectFree(tile, "pushed under the hint button");
}

TEST_F(TileKeepOutTest, TheNearestFreeSpotLeavesEveryBoxAndStaysInView) {
    const MathLoader::Box view{0, 0, 10, 10};
    const glm::vec2 size{1, 1};
    struct Case {
        const char* what;
        glm::vec2 centre;
        std::vector<MathLoader::Box> keepOut;
        glm::vec2 expected;
    } cases[] = {
        {"free already", {5, 5}, {{0, 9, 2, 1}}, {5, 5}},
        // Under a box in the top-left corner: out below it, the shorter way.
        {"top-left label", {1, 9.2f}, {{0, 8.5f, 3, 1.5f}}, {1, 8.5f - 0.55f - 0.05f}},
        // In the corner between two boxes: past both.
        {"between two boxes",
         {9, 1},
         {{8, 0, 2, 3}, {6, 0, 4, 1.5f}},
         {8 - 0.55f - 0.05f, 1.5f + 0.55f + 0.05f}},
        // Outside the view and under nothing: back inside.
        {"beyond the edge", {12, 5}, {}, {10 - 0.55f, 5}},
    };
    for (const Case& c : cases) {
        const glm::vec2 spot = TileKeepOut::NearestFreeSpot(c.centre, size, view, c.keepOut);
        EXPECT_NEAR(spot.x, c.expected.x, 1e-4f) << c.what;
        EXPECT_NEAR(spot.y, c.expected.y, 1e-4f) << c.what;
        EXPECT_FALSE(MathLoader::Overlaps(MathLoader::DrawnRect(spot, size), c.keepOut)) << c.what;
    }
}

}  // namespace

namespace {

TEST_F(TileKeepOutTest, TheHudBoxesAreWorkedOutWhenTheLayoutChangesNotEveryStep) {
    StartLevel("+1");
    const auto* keepOut = GameEngine::Instance()->Object().GetComponent<TileKeepOut>();
    const int atStart = keepOut->WidgetBoxes().Computations();
    Idle(60);  // a board at rest: three dozen physics steps, no new layout
    EXPECT_EQ(keepOut->WidgetBoxes().Computations(), atStart);

    platform::Screen::Set(960, 540, 1);  // turned to landscape
    Idle(30);  // the new layout, and the loose tiles' slides into the new view (each switches
               // a tile's link box off and on, which may change the layout)
    EXPECT_GT(keepOut->WidgetBoxes().Computations(), atStart);
    const int turned = keepOut->WidgetBoxes().Computations();
    Idle(30);
    EXPECT_EQ(keepOut->WidgetBoxes().Computations(), turned);
    // The boxes kept are the ones of the new layout.
    const std::vector<MathLoader::Box> fresh = MathLoader::WidgetBoxes();
    const std::vector<MathLoader::Box>& kept = keepOut->WidgetBoxes().Boxes();
    ASSERT_EQ(kept.size(), fresh.size());
    ASSERT_FALSE(kept.empty());
    for (size_t i = 0; i < kept.size(); ++i) {
        EXPECT_FLOAT_EQ(kept[i].x, fresh[i].x);
        EXPECT_FLOAT_EQ(kept[i].y, fresh[i].y);
        EXPECT_FLOAT_EQ(kept[i].width, fresh[i].width);
    }
}

}  // namespace
