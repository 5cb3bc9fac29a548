// A resized screen gets the camera fit and the HUD of a board entered at that size: the board is
// not cut off, the HUD's label, bar and buttons stay apart and on the screen.
#include "board/CameraRefit.h"

#include <gtest/gtest.h>

#include "PuzzleFixture.h"
#include "board/TileKeepOut.h"
#include "platform/render/SpriteRenderer.h"

using namespace sumcross;
using platform::SceneObject;

namespace {

using CameraRefitTest = testsupport::PuzzleFixture;

// The parts of a camera fit that two entries are compared by: the position in the plane and the
// zoom. Depth is left out.
struct Fit {
    glm::vec2 position;
    float size;
};

Fit CameraNow() {
    const platform::Camera* camera = platform::Camera::Main();
    return {glm::vec2(camera->Object().Position()), camera->orthographicSize};
}

// Checks the board in world units and the HUD in screen units, both as they stand at the call, so
// the resize must have been handled before. The text in what names the case in each failure.
void ExpectBoardAndHudFit(const std::string& what) {
    const MathLoader::Box view = TileKeepOut::View();
    for (SceneObject* cell : LinkageUtils::FindAllPlaceHolders()) {
        const glm::vec2 c(cell->Position());
        const glm::vec2 half = 0.5f * cell->GetComponent<platform::SpriteRenderer>()->DrawnSize();
        // The whole drawn cell must be inside, not just its centre: a cell at x 4 with a half
        // width of 0.5 needs a right edge of at least 4.5.
        EXPECT_TRUE(c.x - half.x >= view.x && c.x + half.x <= view.x + view.width &&
                    c.y - half.y >= view.y && c.y + half.y <= view.y + view.height)
            << what << ": the cell at " << c.x << ", " << c.y << " is cut off";
    }
    std::vector<platform::UiRect> rects;
    for (const char* name : {"levelValue", "levelProgressSlider", "PauseButton", "HintButton"}) {
        const platform::UiRect r = platform::SceneManager::ActiveScene()
                                       .Find(name)
                                       ->GetComponent<platform::UiElement>()
                                       ->ScreenRect();
        EXPECT_TRUE(r.min.x >= 0 && r.max.x <= platform::Screen::Width()) << what << ": " << name;
        // Each widget is held against the ones before it, so four names give six pairs, each
        // checked once. Being apart on one axis is enough, and touching edges pass.
        for (const platform::UiRect& other : rects) {
            EXPECT_TRUE(r.max.x <= other.min.x || other.max.x <= r.min.x ||
                        r.max.y <= other.min.y || other.max.y <= r.min.y)
                << what << ": " << name << " overlaps another HUD widget";
        }
        rects.push_back(r);
    }
}

TEST_F(CameraRefitTest, AResizeRefitsTheCameraAsAnEntryAtThatSizeWould) {
    struct Size {
        int width, height;
    };
    for (const char* id : {"+#+", "+++1"}) {
        for (const Size size : {Size{320, 960}, Size{900, 500}, Size{360, 640}}) {
            // Back to the same starting size, so each case is a real resize and not a leftover of
            // the last one.
            platform::Screen::Set(540, 960, 1);
            StartLevel(id);
            // Copied before the second entry, because the two fits can only be compared on the
            // same equations.
            const std::vector<std::string> board = *UserData::GetGameSave(id)->equationStrings;

            platform::Screen::Set(size.width, size.height, 1);
            Idle(2);
            const Fit resized = CameraNow();
            const std::string what = std::string(id) + " resized to " + std::to_string(size.width) +
                                     "x" + std::to_string(size.height);
            ExpectBoardAndHudFit(what);

            StartLevel(id, board);  // the same board entered at the new size
            const Fit entered = CameraNow();
            EXPECT_NEAR(resized.size, entered.size, 1e-4f) << what;
            EXPECT_NEAR(resized.position.x, entered.position.x, 1e-4f) << what;
            EXPECT_NEAR(resized.position.y, entered.position.y, 1e-4f) << what;
            // Empties the save, so this case's board is not left for the next.
            UserData::SetGameSave(std::nullopt);
        }
    }
}

}  // namespace
