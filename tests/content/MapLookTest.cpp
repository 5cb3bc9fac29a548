// The map reads at a glance: globe symbols are upright and never mirrored, fade towards the far
// side, neighbouring globes keep apart, and a line passes no node but its own two ends.
#include "content/GlobeSymbolFacing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "../levels/map/MapFixture.h"
#include "content/MapScene.h"
#include "game/LevelDef.h"
#include "game/LevelsData.h"
#include "game/Palette.h"
#include "game/UserData.h"
#include "levels/map/LevelOrbitGenerator.h"
#include "levels/map/LevelSelector.h"
#include "levels/map/OrbitAround.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/TextMesh.h"

using namespace sumcross;
using platform::SceneObject;

namespace {

// Builds the map scene from stored progress and then reads positions, rotations and colours back
// from its live objects, so the tests judge what the scene really shows and not the numbers it was
// laid out from.
class MapLookTest : public testsupport::MapFixture {
protected:
    /// Every level completed, so every node has its globe.
    void OpenEverything() {
        // Wins are stored for the current level, so each level is made current before its wins are
        // set. "+1" is made current again at the end, and all of this comes before the load so
        // that the scene opens on the finished progress.
        for (const auto& level : LevelsData::GetAllLevels()) {
            UserData::SetCurrentLevel(level->levelId);
            UserData::SetLevelWins(level->winsRequired);
        }
        UserData::SetCurrentLevel("+1");
        ASSERT_TRUE(platform::SceneManager::LoadSceneNow("LevelsMap"));
    }
    static std::vector<LevelSelector*> Nodes() {
        return platform::SceneManager::ActiveScene().FindObjectsOfType<LevelSelector>();
    }
};

TEST_F(MapLookTest, GlobeSymbolsStayUprightAndFadeTowardsTheFarSide) {
    OpenEverything();
    int near = 0;
    int far = 0;
    // Six samples 0.7 s apart spread over 4.2 s, so the circling symbols are caught at many places
    // on their orbits, in front of their nodes and behind them.
    for (int sample = 0; sample < 6; ++sample) {
        RunFor(0.7f);
        for (SceneObject* o : platform::SceneManager::ActiveScene().AllObjects()) {
            const auto* facing = o->GetComponent<content::GlobeSymbolFacing>();
            const auto* orbit = o->GetComponent<OrbitAround>();
            // Leaves out objects that are not globe symbols, and symbols whose reference to a node
            // is empty, since the node's position is needed below.
            if (facing == nullptr || orbit == nullptr || !orbit->objectToOrbit) {
                continue;
            }
            // Upright and facing the viewer: the text's x axis is the screen's x axis.
            const glm::vec3 x = o->Rotation() * glm::vec3(1, 0, 0);
            // The rotated axis keeps its length of 1, so x near 1 and y near 0 leave nothing for
            // z. A symbol turned half round about the vertical axis would give x = -1 and fail.
            EXPECT_NEAR(x.x, 1, 1e-3f) << "a mirrored or turned symbol at " << o->Position().x;
            EXPECT_NEAR(x.y, 0, 1e-3f);
            // Turns the depth of the symbol relative to its node into a share of the way to the
            // far side. Only the clear cases, below 0.2 and above 0.8, are judged; symbols in
            // between are still changing colour.
            const float side = content::GlobeSymbolFacing::FarSide(
                o->Position().z, orbit->objectToOrbit->Position().z, facing->radius);
            const platform::Color ink = o->GetComponent<platform::TextMesh>()->color;
            const platform::Color nearInk = Palette::Current(PaletteRole::GlobeNear);
            // The sum of the three channel differences. An ink that is off by 0.1 in each channel
            // scores 0.3, which is too much for a near symbol (under 0.25) and too little for a
            // far one (over 0.6).
            const float fromNear = std::abs(ink.r - nearInk.r) + std::abs(ink.g - nearInk.g) +
                                   std::abs(ink.b - nearInk.b);
            if (side < 0.2f) {
                ++near;
                EXPECT_LT(fromNear, 0.25f) << "a symbol in front of its node should read";
            } else if (side > 0.8f) {
                ++far;
                EXPECT_GT(fromNear, 0.6f) << "a symbol behind its node should be dimmed";
                // Behind the node in depth, so the node's sphere covers it.
                EXPECT_GT(o->Position().z, orbit->objectToOrbit->Position().z);
            }
        }
    }
    // Without these floors the test would pass if no symbol had been found or none had come to one
    // of the two sides.
    EXPECT_GT(near, 20);
    EXPECT_GT(far, 20);
}

TEST_F(MapLookTest, NeighbouringGlobesDoNotOverlap) {
    OpenEverything();
    RunFor(0.1f);
    // A globe reaches its radius plus half of its largest symbol (five cells: 1.5 / 1.1 of the
    // node's scale, on a 0.2-unit line).
    const float scale = content::MapLook::NODE_SCALE;
    // The symbol's share is 0.5 * 0.2 * 1.5 / 1.1, about 0.136 of the node's scale, added to the
    // orbit's radius.
    const float reach =
        LevelOrbitGenerator::RADIUS_FACTOR * scale + 0.5f * 0.2f * 1.5f / 1.1f * scale;
    const std::vector<LevelSelector*> nodes = Nodes();
    for (size_t i = 0; i < nodes.size(); ++i) {
        // Starting at i + 1 takes each pair once and never measures a node against itself.
        for (size_t j = i + 1; j < nodes.size(); ++j) {
            const glm::vec2 a(nodes[i]->Object().Position());
            const glm::vec2 b(nodes[j]->Object().Position());
            // Two globes of equal reach stay apart when their centres are at least twice that
            // reach from each other. Depth is left out, because an overlap on the screen is what
            // counts.
            EXPECT_GE(glm::distance(a, b), 2 * reach)
                << nodes[i]->levelId << " and " << nodes[j]->levelId;
        }
    }
}

TEST_F(MapLookTest, ALinePassesNoNodeButItsTwoEnds) {
    OpenEverything();
    RunFor(0.1f);
    // Clear of a node's sphere (0.72 of its scale across) with a little room.
    const float clear = 0.36f * content::MapLook::NODE_SCALE;
    int lines = 0;
    for (SceneObject* o : platform::SceneManager::ActiveScene().AllObjects()) {
        const auto* line = o->GetComponent<platform::LineRenderer>();
        if (line == nullptr || !o->CompareTag("line") || line->Positions().size() < 2) {
            continue;
        }
        ++lines;
        for (size_t k = 0; k + 1 < line->Positions().size(); ++k) {
            const glm::vec2 a(line->Positions()[k]);
            const glm::vec2 b(line->Positions()[k + 1]);
            for (const LevelSelector* node : Nodes()) {
                const glm::vec2 c(node->Object().Position());
                // The ends are those of the whole line, not of the segment at hand, so a line with
                // several segments has its two end nodes excused for every one of them.
                if (glm::distance(c, glm::vec2(line->Positions().front())) < 1e-3f ||
                    glm::distance(c, glm::vec2(line->Positions().back())) < 1e-3f) {
                    continue;  // one of its ends
                }
                const glm::vec2 ab = b - a;
                // Finds the point of the segment nearest to the node. With a = (0,0), b = (4,0)
                // and c = (5,1), t is 20 / 16 = 1.25 and is clamped to 1, so the distance is taken
                // to b. Without the clamp, a node lying beyond the end of a segment would count as
                // passed.
                const float t = std::clamp(glm::dot(c - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
                const std::string what = o->Parent()->Name() + " passes behind " + node->levelId;
                EXPECT_GE(glm::distance(c, a + t * ab), clear) << "the line from " << what;
            }
        }
    }
    // Guards against a pass with few or no lines found, for instance if their tag changed.
    EXPECT_GT(lines, 30);
}

TEST_F(MapLookTest, TheCurrentLevelShowsItsNameUnderItsNode) {
    UserData::SetCurrentLevel("+ +1");
    ASSERT_TRUE(platform::SceneManager::LoadSceneNow("LevelsMap"));
    RunFor(0.1f);
    int names = 0;
    for (const LevelSelector* node : Nodes()) {
        const SceneObject* name = node->Object().FindChild("Name");
        if (name == nullptr) {
            continue;
        }
        ++names;
        EXPECT_EQ(node->levelId, "+ +1");
        EXPECT_EQ(name->GetComponent<platform::TextMesh>()->text,
                  LevelsData::GetLevelById("+ +1")->name);
        EXPECT_LT(name->Position().y, node->Object().Position().y) << "under its node";
    }
    // Together with the id check in the loop, this proves that the current level's node has a name
    // and no other node has one.
    EXPECT_EQ(names, 1);
}

}  // namespace
