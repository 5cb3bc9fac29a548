// The real "LevelsMap" scene on a real progress store: marks, the completion replay, lines,
// taps, scrolling, the quit menu and the globes as the player meets them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "MapFixture.h"
#include "content/MapScene.h"
#include "game/LastGameState.h"
#include "game/LevelDef.h"
#include "game/LevelManager.h"
#include "game/LevelsData.h"
#include "game/UserData.h"
#include "levels/map/LevelOrbitGenerator.h"
#include "levels/map/LevelSelector.h"
#include "levels/map/LevelsMapLoader.h"
#include "levels/map/MapScroller.h"
#include "levels/map/OrbitAround.h"
#include "levels/map/SelectorEventHandler.h"
#include "platform/anim/Animator.h"
#include "platform/core/Camera.h"
#include "platform/core/Screen.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/UiButton.h"
#include "ui/ModalMenu.h"

using namespace sumcross;
using platform::SceneObject;
using platform::Time;

namespace {

// Plays the map scene frame by frame and checks what the player would see. A test puts the
// progress it needs into UserData, LevelManager and LastGameState, calls OpenMap, and then looks
// up nodes, lines and the camera in the scene just loaded. The order matters because opening the
// map decides from that shared static state which nodes start locked and whether a completion is
// replayed. Input goes in through Press or a hand-made InputFrame, and the results are read once
// the frames have run.
class LevelsMapTest : public testsupport::MapFixture {
protected:
    static void StoreWin(const char* id) {
        // SetLevelWins takes no id, so the level must be made current first; afterwards `id` stays
        // behind as the stored current level.
        UserData::SetCurrentLevel(id);
        UserData::SetLevelWins(1);
    }
    // The map as it opens after the win that completed `id` in the puzzle scene.
    static void ComeBackAfterCompleting(const char* id) {
        StoreWin(id);
        LevelManager::currentLevel = LevelsData::GetLevelById(id);
        // This is what makes the map replay the completion. With the win stored but no won level
        // set, as in the test that wins a completed level again, the node opens already completed
        // and nothing is pending.
        LastGameState::wonLevel = id;
    }
    // The start time is taken after the first frame, so Elapsed and the replay delays count from
    // there. A failed load ends only this helper, not the test that called it.
    void OpenMap() {
        ASSERT_TRUE(platform::SceneManager::LoadSceneNow("LevelsMap"));
        Frame();
        start = Time::GameTime();
    }
    double Elapsed() const { return Time::GameTime() - start; }

    static platform::Scene& Scene() { return platform::SceneManager::ActiveScene(); }
    // Searches the active scene on each call, so a result must not be kept across OpenMap. An id
    // without a node gives null.
    static LevelSelector* Node(const std::string& id) {
        for (LevelSelector* n : Scene().FindObjectsOfType<LevelSelector>()) {
            if (n->levelId == id) {
                return n;
            }
        }
        return nullptr;
    }
    static LevelsMapLoader* Loader() { return Scene().FindObjectOfType<LevelsMapLoader>(); }
    static std::vector<platform::LineRenderer*> Lines(const LevelSelector& node) {
        std::vector<platform::LineRenderer*> lines;
        for (SceneObject* child : node.Object().Children()) {
            if (child->CompareTag("line")) {
                lines.push_back(child->GetComponent<platform::LineRenderer>());
            }
        }
        return lines;
    }
    static int SymbolCount(const LevelSelector& node) {
        int count = 0;
        for (SceneObject* child : node.Object().Children()) {
            if (SceneObject* text = child->FindChild("Text");
                text && text->GetComponent<OrbitAround>()) {
                ++count;
            }
        }
        return count;
    }
    // Valid only for the camera's present position, so it has to be computed again once the map
    // has scrolled.
    static glm::vec2 ScreenPointOf(const LevelSelector& node) {
        const glm::vec3 p = platform::Camera::Main()->WorldToScreenPoint(node.Object().Position());
        return {p.x, p.y};
    }
    // A press at `from`, moved in steps to `to`, then released.
    void Press(glm::vec2 from, glm::vec2 to = {-1, -1}, int steps = 6) {
        // A negative x means that no target was given and turns the press into a tap that stays at
        // `from`.
        if (to.x < 0) {
            to = from;
        }
        platform::InputFrame f;
        f.pointerPosition = from;
        f.pointerWentDown = true;
        f.pointerHeld = true;
        Frame(f);
        for (int i = 1; i <= steps; ++i) {
            platform::InputFrame h;
            // Without the cast, i / steps would be integer division and the pointer would stay at
            // `from` until the last step. A 50 pixel drag in 6 steps moves about 8.3 pixels a
            // frame.
            h.pointerPosition = from + (to - from) * (static_cast<float>(i) / steps);
            h.pointerHeld = true;
            Frame(h);
        }
        platform::InputFrame u;
        u.pointerPosition = to;
        u.pointerWentUp = true;
        Frame(u);
    }

    double start = 0;
};

}  // namespace

TEST_F(LevelsMapTest, WithNoProgressOnlyTheFirstLevelIsOpenAndNothingIsCompleted) {
    OpenMap();
    const auto nodes = Scene().FindObjectsOfType<LevelSelector>();
    ASSERT_EQ(nodes.size(), LevelsData::GetAllLevels().size()) << "one node per level";
    for (const LevelSelector* node : nodes) {
        const bool first = node->levelId == "+1";
        EXPECT_EQ(node->Locked(), !first) << node->levelId;
        EXPECT_FALSE(node->Completed()) << node->levelId;
        EXPECT_EQ(node->animator->GetBool("locked"), !first) << node->levelId;
        EXPECT_EQ(node->animator->CurrentState(), first ? "Open" : "Locked") << node->levelId;
    }
    EXPECT_FALSE(Loader()->IsInvoking("SetCompleted"));
    EXPECT_FALSE(Loader()->IsInvoking("UnlockNextLevels"));
}

TEST_F(LevelsMapTest, AfterCompletingPlusTwoTheNodeTurnsCompletedAndItsNextLevelsUnlockLater) {
    StoreWin("+1");
    ComeBackAfterCompleting("+2");
    OpenMap();
    const std::vector<std::string> next = {"+3", "-1", "+ +1"};
    EXPECT_FALSE(Node("+2")->Completed());
    for (const std::string& id : next) {
        EXPECT_TRUE(Node(id)->Locked()) << id;
    }
    // Completion is due at 0.1 s, six frames of 1/60 s. The slack of 1e-4 absorbs rounding so that
    // the loop ends on the sixth frame; that frame is not judged, and the next one, at about 0.117
    // s, must show the change.
    while (Elapsed() < 0.1 - 1e-4) {
        EXPECT_FALSE(Node("+2")->Completed()) << "at " << Elapsed();
        Frame();
    }
    Frame();
    EXPECT_TRUE(Node("+2")->Completed());
    EXPECT_EQ(Node("+2")->animator->CurrentState(), "Completed");
    // Unlocking is due at 1.0 s, so until then the next levels stay locked although +2 already
    // shows as completed.
    while (Elapsed() < 1.0 - 1e-4) {
        for (const std::string& id : next) {
            ASSERT_TRUE(Node(id)->Locked()) << id << " at " << Elapsed();
        }
        Frame();
    }
    Frame();
    for (const std::string& id : next) {
        EXPECT_FALSE(Node(id)->Locked()) << id;
        EXPECT_FALSE(Node(id)->Completed()) << id;
    }
    EXPECT_TRUE(Node("+4")->Locked()) << "two steps away stays locked";
    EXPECT_EQ(LastGameState::wonLevel, "+2") << "the map leaves the won level alone";
}

TEST_F(LevelsMapTest, ALevelWithTwoPredecessorsGoesThroughLockedAgainWhenTheSecondCompletes) {
    // Winning +3 opens ×1 before -2 is completed, so the replay has to lock a node that was
    // already open.
    for (const char* id : {"+1", "+2", "+3", "-1"}) {
        StoreWin(id);
    }
    ComeBackAfterCompleting("-2");
    OpenMap();
    EXPECT_TRUE(Node("×1")->Locked()) << "replayed as locked although +3 opened it earlier";
    EXPECT_TRUE(Node("-3")->Locked());
    RunFor(1.05f);
    EXPECT_FALSE(Node("×1")->Locked());
    EXPECT_FALSE(Node("-3")->Locked());
    EXPECT_TRUE(Node("-2")->Completed());
}

TEST_F(LevelsMapTest, WinningACompletedLevelAgainReplaysNothing) {
    StoreWin("+1");
    StoreWin("+2");
    // Only the current level is set, not the won level, so the map must take its marks straight
    // from the store.
    LevelManager::currentLevel = LevelsData::GetLevelById("+2");
    OpenMap();
    EXPECT_TRUE(Node("+2")->Completed());
    EXPECT_FALSE(Node("+3")->Locked());
    EXPECT_EQ(Node("+3")->animator->CurrentState(), "Open");
    EXPECT_FALSE(Loader()->IsInvoking("SetCompleted"));
}

TEST_F(LevelsMapTest, LinesRunFromANodeToEachNextLevelAndRedrawingKeepsOneEach) {
    OpenMap();
    LevelSelector* node = Node("+2");
    // Pass 0 checks the lines drawn on opening, passes 1 and 2 redraw first. No frame runs between
    // redraw and count, so old lines must leave the node's children at once, or the counts would
    // go 3, 6, 9.
    for (int redraw = 0; redraw < 3; ++redraw) {
        if (redraw > 0) {
            Loader()->UpdateNextLevelLines(*node);
        }
        const auto lines = Lines(*node);
        ASSERT_EQ(lines.size(), 3u) << "after " << redraw << " redraws";
        const std::vector<std::string> next = {"+3", "-1", "+ +1"};
        for (size_t i = 0; i < lines.size(); ++i) {
            const platform::LineRenderer& line = *lines[i];
            EXPECT_FLOAT_EQ(line.startWidth, 0.05f);
            EXPECT_FLOAT_EQ(line.endWidth, 0.05f);
            EXPECT_EQ(line.startColor, platform::Color::Black());
            EXPECT_EQ(line.endColor, platform::Color::Black());
            ASSERT_EQ(line.PositionCount(), 2);
            EXPECT_EQ(line.Positions()[0], node->Object().Position());
            EXPECT_EQ(line.Positions()[1], Node(next[i])->Object().Position());
        }
    }
    EXPECT_TRUE(Lines(*Node("+#+")).empty()) << "the last level leads nowhere";
}

TEST_F(LevelsMapTest, ANextLevelWithoutANodeIsLoggedAndItsLineLeftOut) {
    OpenMap();
    // An inactive node is not found by the loader, which imitates a level that has no node.
    Node("+3")->Object().SetActive(false);
    testsupport::LogCapture log;
    Loader()->UpdateNextLevelLines(*Node("+2"));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Info, "Selector not found for level: +3"));
    EXPECT_EQ(Lines(*Node("+2")).size(), 2u);
}

TEST_F(LevelsMapTest, ATapOnAnOpenNodeStartsItsLevel) {
    OpenMap();
    Press(ScreenPointOf(*Node("+1")));
    EXPECT_EQ(Scene().Name(), "EmptySimple");
    ASSERT_NE(LevelManager::currentLevel, nullptr);
    EXPECT_EQ(LevelManager::currentLevel->levelId, "+1");
    EXPECT_EQ(UserData::GetCurrentLevel(), "+1");
}

TEST_F(LevelsMapTest, TapsOnALockedNodeOrUnderAnOpenMenuDoNothing) {
    OpenMap();
    Press(ScreenPointOf(*Node("+2")));
    EXPECT_EQ(Scene().Name(), "LevelsMap") << "+2 is locked";

    platform::InputFrame back;
    back.backWentDown = true;
    Frame(back);
    ASSERT_TRUE(ModalMenu::IsModalMenuOpen()) << "back opens the quit menu";
    Press(ScreenPointOf(*Node("+1")));
    EXPECT_EQ(Scene().Name(), "LevelsMap");
    // Also when the press reaches the node itself.
    auto* handler = Node("+1")->Object().FindChild("Button")->GetComponent<SelectorEventHandler>();
    // Calling the handler directly bypasses the UI's pointer capture, so the handler itself has to
    // refuse while a menu is open. The frame after it gives a requested scene load time to happen.
    handler->OnPointerUp({});
    Frame();
    EXPECT_EQ(Scene().Name(), "LevelsMap");
    EXPECT_EQ(LevelManager::currentLevel, nullptr);
}

TEST_F(LevelsMapTest, ADragThatScrollsTheMapStartsNoLevel) {
    OpenMap();
    const float cameraBefore = platform::Camera::Main()->Object().Position().y;
    // The finger goes down here. After the drag the node lies 50 pixels higher, where the return
    // drag picks it up.
    const glm::vec2 at = ScreenPointOf(*Node("+1"));
    Press(at, at + glm::vec2(0, 50));
    EXPECT_EQ(Scene().Name(), "LevelsMap");
    const float moved = cameraBefore - platform::Camera::Main()->Object().Position().y;
    EXPECT_NEAR(moved, 50 * platform::Camera::Main()->WorldUnitsPerPixel(), 1e-3f)
        << "the map follows the finger";

    // Back down again; then a wobble of a few pixels is still a tap.
    Press(at + glm::vec2(0, 50), at);
    EXPECT_NEAR(platform::Camera::Main()->Object().Position().y, cameraBefore, 1e-3f);
    EXPECT_EQ(Scene().Name(), "LevelsMap");
    // Both points are computed before the press begins, so the finger ends about 4.2 pixels from
    // the node, too little to count as a drag.
    Press(ScreenPointOf(*Node("+1")), ScreenPointOf(*Node("+1")) + glm::vec2(3, -3));
    EXPECT_EQ(Scene().Name(), "EmptySimple");
}

TEST_F(LevelsMapTest, TheMapIsTallerThanTheScreenAndOpensOnTheCurrentLevel) {
    // The camera belongs to the loaded scene, so the map must open before it is read, and it is
    // read again after the second OpenMap.
    auto* camera = [&] {
        OpenMap();
        return platform::Camera::Main();
    }();
    auto* scroller = camera->Object().GetComponent<MapScroller>();
    EXPECT_GT(scroller->mapTop - scroller->mapBottom, 2 * camera->orthographicSize);
    const glm::vec3 top = camera->WorldToScreenPoint(Node("+1")->Object().Position());
    // Screen y grows upwards; with a height of 960 the node must lie between 192 and 816.
    EXPECT_GT(top.y, 0.2f * platform::Screen::Height());
    EXPECT_LT(top.y, 0.85f * platform::Screen::Height());

    UserData::SetCurrentLevel("+#+");
    OpenMap();
    camera = platform::Camera::Main();
    const glm::vec3 last = camera->WorldToScreenPoint(Node("+#+")->Object().Position());
    EXPECT_GT(last.y, 0.15f * platform::Screen::Height()) << "above the play button";
    EXPECT_LT(last.y, 0.85f * platform::Screen::Height());
    EXPECT_GT(camera->WorldToScreenPoint(Node("+1")->Object().Position()).y,
              platform::Screen::Height())
        << "the first level is scrolled off the top";
}

TEST_F(LevelsMapTest, EveryNodeAndItsGlobeFitTheScreenWidth) {
    for (const glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(768, 1024)}) {
        platform::Screen::Set(size.x, size.y);
        OpenMap();
        // orthographicSize is half the visible height. Multiplying from the left keeps the sum in
        // float, whereas size.x / size.y alone would be 540 / 960 = 0; the factors are 0.5625 and
        // 0.75.
        const float halfWidth = platform::Camera::Main()->orthographicSize * size.x / size.y;
        for (const LevelSelector* node : Scene().FindObjectsOfType<LevelSelector>()) {
            // The globe grows with the node's scale, so its outer edge lies this far from the
            // centre line x = 0.
            const float reach = std::abs(node->Object().Position().x) +
                                LevelOrbitGenerator::RADIUS_FACTOR * node->Object().LocalScale().x;
            EXPECT_LE(reach, halfWidth) << node->levelId << " at " << size.x << "x" << size.y;
        }
    }
    platform::Screen::Set(540, 960);
}

TEST_F(LevelsMapTest, PlayContinuesTheStoredLevelAndQuitEndsTheGame) {
    OpenMap();
    platform::InputFrame back;
    back.backWentDown = true;
    Frame(back);
    Scene().Find("QuitButton")->GetComponent<platform::UiButton>()->Click();
    EXPECT_TRUE(platform::Application::QuitRequested());
    // The quit request is global, so it is cleared before the test goes on.
    platform::Application::ClearQuit();
    Scene().Find("StayButton")->GetComponent<platform::UiButton>()->Click();
    EXPECT_FALSE(ModalMenu::IsModalMenuOpen());

    StoreWin("+1");
    // StoreWin left +1 as the current level. The map is already open, so the play button must read
    // the store when it is clicked.
    UserData::SetCurrentLevel("+2");
    Scene().Find("PlayButton")->GetComponent<platform::UiButton>()->Click();
    Frame();
    EXPECT_EQ(Scene().Name(), "EmptySimple");
    EXPECT_EQ(LevelManager::currentLevel->levelId, "+2");
}

TEST_F(LevelsMapTest, GlobesTurnAroundOpenNodesOnlyWithAtMostThreeSets) {
    ComeBackAfterCompleting("+1");
    OpenMap();
    EXPECT_TRUE(Node("+2")->Locked()) << "still shown locked during the replay";
    int mostSets = 0;
    // About 540 frames, enough for several sets to overlap. The peak is sampled in each frame
    // because a single reading at the end could miss it.
    for (float t = 0; t < 9; t += FRAME) {
        Frame();
        const LevelOrbitGenerator* g = Node("+1")->Object().GetComponent<LevelOrbitGenerator>();
        mostSets = std::max(mostSets, g->RunningTaskCount());
        // +3 follows +2, which gets unlocked here but not completed, so +3 stays locked
        // throughout.
        ASSERT_EQ(SymbolCount(*Node("+3")), 0) << "a locked level never shows symbols";
    }
    EXPECT_GT(SymbolCount(*Node("+1")), 0);
    EXPECT_GT(SymbolCount(*Node("+2")), 0) << "unlocked by the completion, so it gets symbols";
    EXPECT_GE(mostSets, 2);
    EXPECT_LE(mostSets, 3);
}
