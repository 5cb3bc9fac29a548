// The globe of symbols around a node: where each symbol goes, how a set fades and gives way to
// the next, and that a locked level shows none.
#include "levels/map/LevelOrbitGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <string>
#include <utility>
#include <vector>

#include "../../game/ProgressFixture.h"
#include "../../platform/EngineTestSupport.h"
#include "game/LevelDef.h"
#include "levels/map/LevelSelector.h"
#include "levels/map/OrbitAround.h"
#include "platform/core/Random.h"
#include "platform/render/TextMesh.h"

using namespace sumcross;
using platform::SceneObject;
using platform::TextMesh;

namespace {

// Runs the symbol generator frame by frame and measures the place, text, colour and lifetime of
// the copies it puts under a node. MakeNode uses a catalogue level and leaves the generator's own
// schedule running, while MakeFixedNode stops that schedule and swaps in a known level so that a
// test can call Generate itself. Both feed Copies, whose order the tests rely on to tell which
// cell a symbol belongs to. A FixedLevel is held by pointer and must live as long as frames are
// run with it.
constexpr float FRAME = 1.0f / 60;
constexpr float TEMPLATE_ALPHA = 0.3f;  // visible, so the first fade write can be told apart

// A level with fixed equations and one fixed puzzle, unknown to the catalogue (never locked).
class FixedLevel : public LevelDef {
public:
    FixedLevel(std::vector<std::pair<GridCell, Orientation>> placements, EquationStrings puzzle)
        : puzzle_(std::move(puzzle)) {
        // Placements and puzzle strings belong together by index: the first string is laid along
        // the first placement.
        levelId = "fixed";
        for (const auto& [cell, orientation] : placements) {
            EquationDef e;
            e.position = cell;
            e.orientation = orientation;
            equations.push_back(std::move(e));
        }
    }
    // With a single puzzle in the list, the symbols a test expects are known in advance.
    PuzzleList GetPreGeneratedMathStrings() const override { return {puzzle_}; }

private:
    EquationStrings puzzle_;
};

class LevelOrbitGeneratorTest : public testsupport::ProgressFixture {
protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        platform::ObjectTemplates::Register("Test/Symbol", [](SceneObject& root) {
            // The mesh and the orbit sit on a child, so turning moves the Text while the copy's
            // root keeps its starting place. Tests use the root as the reference point.
            SceneObject* text = root.GetScene().CreateObject("Text", &root);
            text->AddComponent<TextMesh>()->color =
                platform::Color{0.1f, 0.2f, 0.3f, TEMPLATE_ALPHA};
            text->AddComponent<OrbitAround>()->rotationSpeed = 45;
        });
    }
    void TearDown() override {
        // By now a test's local FixedLevel is gone while a generator may still point to it, so the
        // scene is dropped without running another frame.
        platform::SceneManager::Reset();
        ProgressFixture::TearDown();
    }

    // A node of the catalogue level `id` at `position`, scaled by `scale`; runs its first frame.
    LevelOrbitGenerator* MakeNode(const std::string& id, glm::vec3 position, float scale) {
        platform::Scene& scene = platform::SceneManager::ActiveScene();
        node = scene.CreateObject("Node");
        node->SetLocalPosition(position);
        node->SetLocalScale(glm::vec3(scale));
        node->AddComponent<LevelSelector>()->SetLevelId(id);
        auto* g = node->AddComponent<LevelOrbitGenerator>();
        g->prototypeOrbitingSymbol = platform::ObjectTemplates::Load("Test/Symbol");
        // The level id and the prototype are set before this frame, the generator's first.
        Frame();
        return g;
    }
    // A node generating `level` from now on, with no set made or scheduled (it starts as the
    // locked "+2", whose first set, even when due at once, is none).
    LevelOrbitGenerator* MakeFixedNode(const LevelDef& level, glm::vec3 position, float scale) {
        LevelOrbitGenerator* g = MakeNode("+2", position, scale);
        // Cancelled before the level is swapped; a set still scheduled from the start would
        // otherwise appear for the new level at a time the test does not expect.
        g->CancelInvoke();
        g->levelDef = &level;
        return g;
    }
    void Frame() { engine.RunFrame(FRAME, {}); }

    // Returns the symbols of all sets still alive, in child order, so during a change of sets the
    // count exceeds that of one set.
    std::vector<SceneObject*> Copies() const {
        std::vector<SceneObject*> copies;
        for (SceneObject* child : node->Children()) {
            if (child->Name() == "Symbol") {
                copies.push_back(child);
            }
        }
        return copies;
    }
    static TextMesh* TextOf(SceneObject* copy) {
        return copy->FindChild("Text")->GetComponent<TextMesh>();
    }
    // Seeds the random source so that the next set's tilt is 0 degrees.
    static void SeedForZeroTilt() {
        for (std::uint64_t seed = 1;; ++seed) {
            platform::Random::Seed(seed);
            if (platform::Random::Range(-36, 36) == 0) {
                platform::Random::Seed(seed);
                return;
            }
        }
    }

    // Members are destroyed in reverse order, so the engine goes before reset.
    testsupport::EngineReset reset;
    platform::Engine engine;
    SceneObject* node = nullptr;
};

float DegreesBetween(glm::vec3 a, glm::vec3 b) {
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN,
    // hence the clamp. Neither vector may be zero, as it could not be normalized.
    return glm::degrees(
        std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

}  // namespace

TEST(LevelOrbitGeneratorSpreadTest, SpreadFactorShrinksWithTheCellCount) {
    // The three values fit 1.5 / (1 + n / 50): 5 cells give 1.5 / 1.1, 25 give 1.5 / 1.5 and 50
    // give 1.5 / 2.
    EXPECT_FLOAT_EQ(LevelOrbitGenerator::SpreadFactor(5), 1.5f / 1.1f);
    EXPECT_FLOAT_EQ(LevelOrbitGenerator::SpreadFactor(25), 1.0f);
    EXPECT_FLOAT_EQ(LevelOrbitGenerator::SpreadFactor(50), 0.75f);
}

TEST_F(LevelOrbitGeneratorTest, FiveCellsLieOnTheSphereAboutSixteenDegreesApartShowingSigns) {
    const FixedLevel level({{{0, 0}, Orientation::HORIZONTAL}}, {"6/2=3"});
    const glm::vec3 centre{1, 2, 0};
    const float s = 0.5f;
    MakeFixedNode(level, centre, s)->Generate();

    const auto copies = Copies();
    ASSERT_EQ(copies.size(), 5u);
    const std::vector<std::string> shown = {"6", "÷", "2", "=", "3"};
    const float b = 1.5f / 1.1f;
    for (size_t i = 0; i < copies.size(); ++i) {
        EXPECT_EQ(TextOf(copies[i])->text, shown[i]);
        // The radius follows the node's scale: 0.6 * 0.5 = 0.3 from the centre.
        EXPECT_NEAR(glm::distance(copies[i]->Position(), centre), 0.6f * s, 1e-4f);
        // Dividing by the node's scale leaves the copy's own, about 1.364, with one percent
        // allowed.
        EXPECT_NEAR(copies[i]->LossyScale().x / s, b, 0.01f * b) << "scaled by about B";
        const OrbitAround* orbit = copies[i]->FindChild("Text")->GetComponent<OrbitAround>();
        EXPECT_EQ(orbit->objectToOrbit.Get(), node);
        EXPECT_FLOAT_EQ(orbit->rotationSpeed, 45) << "the template's speed stays";
        if (i > 0) {
            // Angles are taken from the centre, so the random tilt of the set as a whole does not
            // affect them.
            EXPECT_NEAR(
                DegreesBetween(copies[i - 1]->Position() - centre, copies[i]->Position() - centre),
                12 * b, 0.01f);
        }
    }
    EXPECT_NEAR(12 * b, 16.36f, 0.01f);
}

TEST_F(LevelOrbitGeneratorTest, MultiplicationShowsTheTimesSignNeverAStar) {
    const FixedLevel level({{{0, 0}, Orientation::HORIZONTAL}}, {"3*4=12"});
    MakeFixedNode(level, {0, 0, 0}, 1)->Generate();
    std::string all;
    for (SceneObject* copy : Copies()) {
        all += TextOf(copy)->text;
    }
    // Each character has its own symbol, so the 12 is two copies and the joined text has six
    // characters.
    EXPECT_EQ(all, "3×4=12");
}

TEST_F(LevelOrbitGeneratorTest, WithoutTiltRowsStayOnCirclesOfLatitudeAndColumnsOnMeridians) {
    // "1+4=5" across and "1+2=3" down from (0, 0); "2+5=7" across from (0, 2).
    const FixedLevel level({{{0, 0}, Orientation::HORIZONTAL},
                            {{0, 0}, Orientation::VERTICAL},
                            {{0, 2}, Orientation::HORIZONTAL}},
                           {"1+4=5", "1+2=3", "2+5=7"});
    const glm::vec3 centre{0.5f, -1, 0};
    LevelOrbitGenerator* g = MakeFixedNode(level, centre, 1);
    SeedForZeroTilt();
    g->Generate();
    const auto copies = Copies();
    // The strings have 15 characters, but the column shares (0, 0) with row 0 and (0, 2) with row
    // 2, which leaves 5 + 4 + 4 = 13.
    ASSERT_EQ(copies.size(), 13u) << "crossing cells give one symbol each";
    // Symbol-map order: row 0 (5 cells), column 0 below it (4), row 2 right of the crossing (4).
    auto check = [&](const char* when) {
        for (int i = 1; i < 5; ++i) {
            EXPECT_NEAR(copies[i]->Position().y, copies[0]->Position().y, 1e-4f) << when;
        }
        // Copies 5 to 8 are the column's cells at y 1 to 4, so copy 6 is the crossing at y 2 where
        // row 2 begins.
        const float row2 = copies[6]->Position().y;
        for (int i = 9; i < 13; ++i) {
            EXPECT_NEAR(copies[i]->FindChild("Text")->Position().y, row2, 1e-4f) << when;
        }
        EXPECT_NEAR(copies[0]->Position().y, centre.y, 1e-4f) << "row 0 on the equator";
        for (SceneObject* c : copies) {
            EXPECT_EQ(c->FindChild("Text")->GetComponent<OrbitAround>()->axis, glm::vec3(0, 1, 0));
        }
    };
    check("at creation");
    for (int i = 5; i < 9; ++i) {
        EXPECT_NEAR(copies[i]->Position().x, centre.x, 1e-4f) << "column 0 on one meridian";
    }
    for (int f = 0; f < 30; ++f) {
        Frame();
    }
    // The symbols turn (their Text children move) about the vertical: heights are kept.
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(copies[i]->FindChild("Text")->Position().y, centre.y, 1e-4f);
    }
    // At 45 degrees per second, 30 frames turn a symbol 22.5 degrees; on a circle of radius 0.6
    // that is a move of about 0.23, well over the limit.
    EXPECT_GT(glm::distance(copies[0]->FindChild("Text")->Position(), copies[0]->Position()), 0.1f)
        << "half a second at 45 degrees per second";
}

TEST_F(LevelOrbitGeneratorTest, SetsFadeInThenGiveWayAndAreDestroyedAfterFadingOut) {
    const FixedLevel level({{{0, 0}, Orientation::HORIZONTAL}}, {"1+2=3"});
    LevelOrbitGenerator* g = MakeFixedNode(level, {0, 0, 0}, 1);
    g->Generate();
    const auto first = Copies();
    ASSERT_EQ(first.size(), 5u);
    // These references turn null when their objects are destroyed. The plain pointers in first do
    // not, so the loop below must not use them.
    platform::Ref<TextMesh> text = TextOf(first[0]);
    platform::Ref<SceneObject> copy = first[0];

    std::vector<float> writes;  // alpha after each change
    int writesIn = 0;
    int writesOut = 0;
    float last = text->color.a;
    float secondSetAt = -1;
    float destroyedAt = -1;
    for (int frame = 1; frame < 60 * 7 && destroyedAt < 0; ++frame) {
        Frame();
        const float t = frame * FRAME;
        // More than five copies means the next set has come while the old one still exists; from
        // here on, alpha changes count as fading out.
        if (secondSetAt < 0 && Copies().size() > 5) {
            secondSetAt = t;
        }
        // Checked before the text is read, because the text goes together with its copy.
        if (!copy) {
            destroyedAt = t;
            break;
        }
        if (text->color.a != last) {
            last = text->color.a;
            writes.push_back(last);
            ++(secondSetAt < 0 ? writesIn : writesOut);
            if (writes.size() == 1) {
                EXPECT_GT(t, 0.1f - 1e-4f) << "first write once the alpha is past 0.05";
                EXPECT_LT(t, 0.1f + 2 * FRAME);
            }
        }
        // Until the next set comes, no alpha at or below 0.05 may have been written.
        if (secondSetAt < 0) {
            EXPECT_TRUE(writes.empty() || writes.back() > 0.05f);
        }
    }
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(text.Get(), nullptr);
    // Two seconds are about 120 frames, so fewer than 20 writes shows that alpha changes in steps
    // and not every frame. Steps larger than 0.05 fit at most 19 times between 0 and 1.
    EXPECT_LT(writesIn, 20);
    EXPECT_LT(writesOut, 20);
    EXPECT_GT(writesOut, 0);
    EXPECT_NEAR(secondSetAt, 2.0f, 3 * FRAME) << "the next set comes once this one is shown";
    // The old set outlives the arrival of the new one by three seconds, which falls within the
    // loop's limit of seven.
    EXPECT_NEAR(destroyedAt, secondSetAt + 3.0f, 3 * FRAME);
    EXPECT_LE(writes.back(), 0.05f) << "faded out before it went";
    EXPECT_GE(*std::max_element(writes.begin(), writes.end()), 0.95f);
}

TEST_F(LevelOrbitGeneratorTest, ALockedLevelsNodeNeverShowsSymbols) {
    LevelOrbitGenerator* g = MakeNode("+2", {0, 0, 0}, 1);  // "+1" not won: "+2" is locked
    // Four seconds is twice the longest delay before a first set, so a set that was merely late
    // would still be seen.
    for (int f = 0; f < 60 * 4; ++f) {
        Frame();
    }
    EXPECT_TRUE(Copies().empty());
    EXPECT_FALSE(g->IsInvoking("Generate")) << "nothing is scheduled again";
    EXPECT_EQ(g->RunningTaskCount(), 0);
}

TEST_F(LevelOrbitGeneratorTest, TheFirstSetComesAWholeNumberOfSecondsUpToTwoAfterStart) {
    LevelOrbitGenerator* g = MakeNode("+1", {0, 0, 0}, 1);
    EXPECT_EQ(g->levelDef->levelId, "+1");
    int frames = 0;
    // The limit of three seconds ends the wait if no set comes; the ASSERT below then reports it.
    while (Copies().empty() && frames < 60 * 3) {
        Frame();
        ++frames;
    }
    ASSERT_FALSE(Copies().empty());
    const float seconds = frames * FRAME;
    // The delay must be a whole number give or take two frames: 61 frames are about 1.017 seconds,
    // which rounds to 1 and is off by one frame.
    EXPECT_NEAR(seconds, std::round(seconds), 2 * FRAME);
    EXPECT_LE(std::round(seconds), 2);
}
