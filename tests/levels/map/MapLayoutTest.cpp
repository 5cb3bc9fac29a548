// The layered drawing of the level graph that places the map's nodes.
#include "levels/map/MapLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "game/LevelDef.h"
#include "game/LevelsData.h"

using namespace sumcross;

namespace {

// Checks the computed placements against rules worked out separately from the level graph: rows
// follow the longest path from a start, positions follow from rows and width, and ordering reduces
// crossings. The tests run MapLayout on the real level catalogue, and the last one builds a small
// graph to reach a cycle. ById indexes the placements by level id so that expectations can name
// levels directly.
std::map<std::string, MapNodePlacement> ById(const std::vector<MapNodePlacement>& placements) {
    std::map<std::string, MapNodePlacement> byId;
    for (const MapNodePlacement& p : placements) {
        // The placement is copied, so the map outlives a temporary vector passed in. On a
        // duplicate id the first placement stays.
        byId.emplace(p.level->levelId, p);
    }
    return byId;
}

}  // namespace

TEST(MapLayoutTest, EveryLevelSitsOneRowBelowItsDeepestPredecessor) {
    const auto& levels = LevelsData::GetAllLevels();
    const auto placements = MapLayout::Compute(levels, {});
    ASSERT_EQ(placements.size(), levels.size());
    std::map<const LevelDef*, int> deepestPredecessor;
    const auto byId = ById(placements);
    for (const auto& level : levels) {
        if (level->nextLevels) {
            for (const LevelDef* next : *level->nextLevels) {
                // The entry starts at -1 only when `next` is first met; later predecessors can
                // only raise it. Predecessors in rows 1 and 3 leave 3, so row 4 is expected, while
                // a level without an entry belongs in row 0.
                int& d = deepestPredecessor.try_emplace(next, -1).first->second;
                d = std::max(d, byId.at(level->levelId).row);
            }
        }
    }
    for (const auto& level : levels) {
        const auto it = deepestPredecessor.find(level.get());
        const int expected = it == deepestPredecessor.end() ? 0 : it->second + 1;
        EXPECT_EQ(byId.at(level->levelId).row, expected) << level->levelId;
    }
}

TEST(MapLayoutTest, FirstLevelOnTopAndTheCrosswordsAtTheBottom) {
    const auto byId = ById(MapLayout::Compute(LevelsData::GetAllLevels(), {}));
    int deepest = 0;
    for (const auto& [id, p] : byId) {
        deepest = std::max(deepest, p.row);
    }
    EXPECT_EQ(byId.at("+1").row, 0);
    for (const auto& [id, p] : byId) {
        if (id != "+1") {
            EXPECT_GT(p.row, 0) << id << " shares the top row";
        }
    }
    EXPECT_EQ(byId.at("+#+").row, deepest);
    EXPECT_EQ(byId.at("+#").row, deepest - 1);
    for (const auto& [id, p] : byId) {
        if (id != "+#" && id != "+#+") {
            EXPECT_LT(p.row, deepest - 1) << id << " is as low as the crosswords";
        }
    }
}

TEST(MapLayoutTest, NodesStayInsideTheWidthRowsGoDownAndNoTwoNodesMeet) {
    for (const float width : {4.0f, 6.5f}) {
        MapLayout::Settings settings;
        settings.width = width;
        const auto placements = MapLayout::Compute(LevelsData::GetAllLevels(), settings);
        for (const MapNodePlacement& a : placements) {
            EXPECT_LE(std::abs(a.position.x), width / 2 + 1e-4f) << a.level->levelId;
            EXPECT_FLOAT_EQ(a.position.y, -a.row * settings.rowSpacing);
            for (const MapNodePlacement& b : placements) {
                // Both loops walk the same vector by reference, so comparing addresses skips only
                // the pairing of a node with itself.
                if (&a != &b && a.row == b.row) {
                    EXPECT_NE(a.column, b.column);
                    EXPECT_GT(std::abs(a.position.x - b.position.x), 0.5f)
                        << a.level->levelId << " and " << b.level->levelId;
                }
            }
        }
    }
}

TEST(MapLayoutTest, OrderingWithinRowsCrossesFewerLinesThanCatalogueOrder) {
    MapLayout::Settings unordered;
    // Zero passes give the unsorted baseline that the default settings must beat strictly; an
    // equal count fails.
    unordered.orderingPasses = 0;
    const int before =
        MapLayout::CountCrossings(MapLayout::Compute(LevelsData::GetAllLevels(), unordered));
    const int after = MapLayout::CountCrossings(MapLayout::Compute(LevelsData::GetAllLevels(), {}));
    EXPECT_LT(after, before);
    RecordProperty("crossings", after);
}

TEST(MapLayoutTest, ANewLevelGetsARowAndACycleDoesNotHang) {
    // A small graph of its own: a -> b -> c, a -> c, and d <-> e on a cycle.
    LevelsData::LevelList levels;
    for (const char* id : {"a", "b", "c", "d", "e"}) {
        levels.push_back(std::make_unique<LevelDef>());
        levels.back()->levelId = id;
    }
    // The pointers lead to the LevelDef objects, which the list owns through unique_ptr, so they
    // stay valid as long as `levels` does.
    levels[0]->nextLevels = std::vector<const LevelDef*>{levels[1].get(), levels[2].get()};
    levels[1]->nextLevels = std::vector<const LevelDef*>{levels[2].get()};
    levels[3]->nextLevels = std::vector<const LevelDef*>{levels[4].get()};
    levels[4]->nextLevels = std::vector<const LevelDef*>{levels[3].get()};
    const std::vector<int> rows = MapLayout::AssignRows(levels);
    // c is reached from a in row 0 and from b in row 1, so the longer path puts it in row 2.
    // Neither d nor e has a predecessor outside their cycle, and both land together in row 3,
    // below the rest.
    EXPECT_EQ(rows, (std::vector<int>{0, 1, 2, 3, 3}));
    EXPECT_EQ(MapLayout::Compute(levels, {}).size(), 5u);
}
