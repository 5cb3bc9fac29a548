// The order of the puzzle scene's components is written in one place (PuzzleComponents.h) and
// the built scene keeps to it: the engine runs them in this order every frame.
#include "content/PuzzleComponents.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../board/PuzzleFixture.h"
#include "board/BoardHistory.h"
#include "board/CameraRefit.h"
#include "board/PlayClock.h"
#include "board/SceneLoader.h"
#include "board/TapPlacement.h"
#include "board/TileKeepOut.h"
#include "board/TrueEquationMarks.h"
#include "board/WinChecker.h"
#include "board/WrongBoardMarks.h"
#include "content/BackOpensPause.h"
#include "content/FirstDragHint.h"
#include "content/WinCelebration.h"
#include "hints/HintManager.h"
#include "ui/MenuManager.h"

using namespace sumcross;

namespace {

// Pairs a type test with the name to print when it fails. The std::function hides the type being
// tested, so checks for fifteen different component classes fit in one vector.
struct Expected {
    const char* name;
    std::function<bool(platform::Component&)> is;
};

// T cannot be deduced from the argument, so each call names it. The check passes when As<T>()
// finds a T in the component it is given.
template <class T>
Expected Of(const char* name) {
    return {name, [](platform::Component& c) { return c.As<T>() != nullptr; }};
}

class PuzzleComponentsTest : public testsupport::PuzzleFixture {};

TEST_F(PuzzleComponentsTest, TheGameEngineObjectRunsItsComponentsInTheWrittenOrder) {
    StartLevel("+1");
    // Must be changed together with the order in PuzzleComponents.h, because each entry is
    // compared with the component at the same index.
    const std::vector<Expected> order{
        Of<GameEngine>("GameEngine"),
        Of<SceneLoader>("SceneLoader"),
        Of<WinChecker>("WinChecker"),
        Of<TileKeepOut>("TileKeepOut"),
        Of<CameraRefit>("CameraRefit"),
        Of<content::WinCelebration>("WinCelebration"),
        Of<content::FirstDragHint>("FirstDragHint"),
        Of<PlayClock>("PlayClock"),
        Of<MenuManager>("MenuManager"),
        Of<content::BackOpensPause>("BackOpensPause"),
        Of<HintManager>("HintManager"),
        Of<BoardHistory>("BoardHistory"),
        Of<TapPlacement>("TapPlacement"),
        Of<WrongBoardMarks>("WrongBoardMarks"),
        Of<TrueEquationMarks>("TrueEquationMarks"),
    };
    const std::vector<platform::Component*> components =
        GameEngine::Instance()->Object().Components();
    // An ASSERT, not an EXPECT: the loop below indexes both lists by the same i and would run past
    // the end of a shorter component list.
    ASSERT_EQ(components.size(), order.size()) << "a component added elsewhere";
    for (size_t i = 0; i < order.size(); ++i) {
        // The loop goes on after a failure. If WinChecker and TileKeepOut changed places, both
        // place 2 and place 3 would be reported.
        EXPECT_TRUE(order[i].is(*components[i])) << "place " << i << " is not " << order[i].name;
    }
}

}  // namespace
