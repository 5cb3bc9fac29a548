// Random presses, drags, releases and back keys on the real puzzle scene of every level kind,
// through the engine's input path, with the board's invariants checked after every frame:
// a tile in at most one cell, at most one tile per cell, links both ways, one spring joint per
// linked cell and none on a free one, no tile off screen for long (see OFF_SCREEN_SECONDS), and
// no warning or error in the log but the one for a skipped video, which a tap on its close
// button causes.
//
// Seeded: the seed is printed; SUMCROSS_SEED=N replays it. SUMCROSS_MONKEY_FRAMES=N runs N
// frames per level instead of the default (scripts/soak runs it long).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>

#include "../LogCapture.h"
#include "../TestSeed.h"
#include "PuzzleFixture.h"
#include "board/SimpleDraggable.h"
#include "hints/HintManager.h"
#include "platform/core/Time.h"
#include "platform/physics/SpringJoint2D.h"
#include "platform/render/SpriteRenderer.h"

namespace {

using platform::SceneObject;
using sumcross::MathObject;
using sumcross::PlaceHolder;

constexpr int DEFAULT_FRAMES = 5000;
// Game time (a pause holds everything still). A tile shoved out of view by one springing into
// an edge cell is held out by it and creeps back at the tiles' push force: up to 20 s seen on
// the crosswords and the three-line board. The check catches tiles that never come back.
constexpr double OFF_SCREEN_SECONDS = 60.0;

uint64_t EnvNumber(const char* name, uint64_t fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : fallback;
}

class MonkeyTest : public testsupport::PuzzleFixture,
                   public ::testing::WithParamInterface<const char*> {
protected:
    // What is wrong with the board after this frame, or "".
    std::string BrokenInvariant() {
        if (platform::SceneManager::ActiveScene().Name() != "EmptySimple" ||
            sumcross::GameEngine::Instance() == nullptr) {
            offScreen_.clear();
            return "";
        }
        std::ostringstream why;
        std::map<const PlaceHolder*, int> claims;
        for (SceneObject* tileObject : sumcross::LinkageUtils::FindAllMathObjects()) {
            const MathObject* tile = tileObject->GetComponent<MathObject>();
            if (const PlaceHolder* cell = tile->linkedPlaceHolder.Get()) {
                if (++claims[cell] > 1) {
                    why << "two tiles in the cell '" << cell->Object().Name() << "'";
                }
                if (cell->linkedMathObject.Get() != tile) {
                    why << "tile '" << tile->MathSymbol << "' names a cell that does not name it";
                }
            }
            // Off screen: no part of the tile can be seen (or touched), and the pointer is not
            // holding it there.
            const auto* drag = tileObject->GetComponent<sumcross::SimpleDraggable>();
            const glm::vec2 half =
                0.5f * tileObject->GetComponent<platform::SpriteRenderer>()->DrawnSize();
            const glm::vec2 centre(tileObject->Position());
            const glm::vec2 low = ToScreen(centre - half);
            const glm::vec2 high = ToScreen(centre + half);
            const glm::vec2 at = ToScreen(centre);
            const bool outside = high.x < 0 || high.y < 0 || low.x > platform::Screen::Width() ||
                                 low.y > platform::Screen::Height();
            double& seconds = offScreen_[tileObject];
            seconds = outside && (drag == nullptr || !drag->dragging)
                          ? seconds + platform::Time::DeltaTime()
                          : 0;
            longestOffScreen_ = std::max(longestOffScreen_, seconds);
            if (seconds > OFF_SCREEN_SECONDS) {
                why << "tile '" << tile->MathSymbol << "' off screen for more than "
                    << OFF_SCREEN_SECONDS << " s, at " << at.x << ", " << at.y;
            }
        }
        for (SceneObject* cellObject : sumcross::LinkageUtils::FindAllPlaceHolders()) {
            const PlaceHolder* cell = cellObject->GetComponent<PlaceHolder>();
            const MathObject* tile = cell->linkedMathObject.Get();
            if (tile != nullptr && tile->linkedPlaceHolder.Get() != cell) {
                why << "cell '" << cellObject->Name() << "' names a tile that does not name it";
            }
            int joints = 0;
            for (const auto* joint : cellObject->GetComponents<platform::SpringJoint2D>()) {
                joints += joint->IsAlive() ? 1 : 0;
            }
            if (joints != (tile != nullptr ? 1 : 0)) {
                why << "cell '" << cellObject->Name() << "' has " << joints << " joints and "
                    << (tile != nullptr ? "a tile" : "no tile");
            }
        }
        return why.str();
    }

    glm::vec2 RandomPoint(std::mt19937_64& random, float margin) {
        std::uniform_real_distribution<float> x(-margin, platform::Screen::Width() + margin);
        std::uniform_real_distribution<float> y(-margin, platform::Screen::Height() + margin);
        return {x(random), y(random)};
    }

    // A point to press: mostly on a tile, sometimes anywhere (widgets, cells, empty board).
    glm::vec2 PressPoint(std::mt19937_64& random) {
        const std::vector<SceneObject*> tiles = sumcross::LinkageUtils::FindAllMathObjects();
        if (!tiles.empty() && std::uniform_int_distribution<int>(0, 9)(random) < 7) {
            SceneObject* tile =
                tiles[std::uniform_int_distribution<size_t>(0, tiles.size() - 1)(random)];
            std::uniform_real_distribution<float> jitter(-0.6f, 0.6f);
            return ToScreen(glm::vec2(tile->Position()) +
                            glm::vec2(jitter(random), jitter(random)));
        }
        return RandomPoint(random, 0);
    }

    std::map<const SceneObject*, double> offScreen_;
    double longestOffScreen_ = 0;
};

TEST_P(MonkeyTest, RandomInputKeepsTheBoardWhole) {
    const std::string levelId = GetParam();
    const uint64_t seed = testsupport::TestSeed(std::random_device{}(), "for the monkey");
    const int frames = static_cast<int>(EnvNumber("SUMCROSS_MONKEY_FRAMES", DEFAULT_FRAMES));
    std::cout << "monkey on " << levelId << ": seed " << seed << " (SUMCROSS_SEED=" << seed
              << " replays it), " << frames << " frames" << std::endl;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937_64 random(seed);
    platform::Random::Seed(seed);

    testsupport::LogCapture log;
    StartLevel(levelId);
    int frame = 0;
    int wins = 0;
    int awayFrames = 0;
    int playing = 0;
    int links = 0;
    int lastLinked = 0;
    auto step = [&](const platform::InputFrame& input) {
        Frame(input);
        ++frame;
        if (sumcross::GameEngine* engine = sumcross::GameEngine::Instance()) {
            playing += engine->GameState() == sumcross::GameState::Playing ? 1 : 0;
            int linked = 0;
            for (SceneObject* cell : sumcross::LinkageUtils::FindAllPlaceHolders()) {
                linked += cell->GetComponent<PlaceHolder>()->linkedMathObject ? 1 : 0;
            }
            links += linked > lastLinked ? linked - lastLinked : 0;
            lastLinked = linked;
        }
        const std::string broken = BrokenInvariant();
        if (!broken.empty()) {
            ADD_FAILURE() << "frame " << frame << " on " << levelId << ": " << broken;
            return false;
        }
        for (const platform::LogLevel level :
             {platform::LogLevel::Warning, platform::LogLevel::Error}) {
            for (const std::string& line : log.At(level)) {
                if (line == sumcross::HintManager::SKIPPED_MESSAGE) {
                    continue;
                }
                ADD_FAILURE() << "frame " << frame << " on " << levelId << " logged: " << line;
                return false;
            }
        }
        return true;
    };
    std::uniform_int_distribution<int> percent(0, 99);
    glm::vec2 pointer(0, 0);
    bool ok = true;
    while (ok && frame < frames) {
        // Off the puzzle (the win menu led to the map): start the level again after a while.
        if (platform::SceneManager::ActiveScene().Name() != "EmptySimple") {
            if (++awayFrames > 30) {
                StartLevel(levelId);
                ++wins;
                awayFrames = 0;
            }
            ok = step({});
            continue;
        }
        awayFrames = 0;
        const int gesture = percent(random);
        if (gesture < 55) {  // a drag: press, move over some frames, release
            pointer = PressPoint(random);
            ok = step(testsupport::PointerAt(pointer, true, true, false));
            // Often onto a cell (links, swaps, now and then a win); else anywhere: a finger never
            // leaves the screen, but it reaches its very edge.
            const std::vector<SceneObject*> cells = sumcross::LinkageUtils::FindAllPlaceHolders();
            const glm::vec2 to = !cells.empty() && percent(random) < 50
                                     ? ToScreen(Where(cells[std::uniform_int_distribution<size_t>(
                                           0, cells.size() - 1)(random)]))
                                     : RandomPoint(random, 0);
            const int moves = std::uniform_int_distribution<int>(1, 40)(random);
            const glm::vec2 from = pointer;
            for (int i = 1; ok && i <= moves; ++i) {
                pointer = from + (to - from) * (static_cast<float>(i) / moves);
                ok = step(testsupport::PointerAt(pointer, false, true, false));
            }
            if (ok && percent(random) < 95) {  // now and then the release never comes
                ok = step(testsupport::PointerAt(pointer, false, false, true));
            }
        } else if (gesture < 75) {  // a tap
            pointer = PressPoint(random);
            ok = step(testsupport::PointerAt(pointer, true, true, false)) &&
                 step(testsupport::PointerAt(pointer, false, false, true));
        } else if (gesture < 82) {  // the back key, sometimes while a tile is held
            platform::InputFrame input;
            input.backWentDown = true;
            input.pointerPosition = pointer;
            input.pointerHeld = percent(random) < 30;
            ok = step(input);
        } else if (gesture < 85) {  // a release with nothing pressed
            ok = step(testsupport::PointerAt(RandomPoint(random, 0), false, false, true));
        } else {  // nothing for a while: springs settle, delayed calls run
            const int idle = std::uniform_int_distribution<int>(1, 30)(random);
            for (int i = 0; ok && i < idle; ++i) {
                ok = step({});
            }
        }
    }
    std::cout << "monkey on " << levelId << ": " << frame << " frames (" << playing << " playing), "
              << links << " tiles linked, " << wins << " returns from the map, longest off screen "
              << longestOffScreen_ << " s" << std::endl;
}

// One level of every kind.
INSTANTIATE_TEST_SUITE_P(LevelKinds, MonkeyTest,
                         ::testing::Values("+1", "+ +1", "+++1", "-|-", "+#", "+#+", "++1", "-1",
                                           "+-1", "\u00d71", "\u00f71"),
                         [](const auto& info) { return "Level" + std::to_string(info.index); });

}  // namespace
