#pragma once
// Where the nodes of the level map go: a layered drawing of the level graph. Each level sits one
// row below its deepest predecessor (the graph's starts on the top row), the order within each
// row is chosen to reduce crossing lines, and the nodes of a row are spread evenly across the
// map's width, centred. Computed from the catalogue, so a new level gets a node by itself.

#include <glm/vec2.hpp>
#include <vector>

#include "game/LevelsData.h"

namespace sumcross {

class LevelDef;

/// The place of one level's node.
struct MapNodePlacement {
    const LevelDef* level = nullptr;
    int row = 0;         // 0 is the top row
    int column = 0;      // 0 is the leftmost node of its row
    glm::vec2 position;  // world units, (0, 0) is the centre of the top row
};

class MapLayout {
public:
    struct Settings {
        float width = 5.0f;             // world units available to node centres
        float rowSpacing = 1.4f;        // world units between rows
        float maxColumnSpacing = 1.3f;  // world units between neighbours in a row, at most
        int orderingPasses = 12;        // down-and-up sweeps of the crossing reduction
        /// World units at least between any two node centres (0: no such rule). A row whose
        /// nodes would come closer is staggered: every second node drops below the others.
        float minNodeDistance = 0;
        /// World units a line keeps from every node but its two ends (0: no such rule). Nodes
        /// in the way slide sideways, within the width and the node distance, where they can.
        float lineClearance = 0;
    };

    /// One placement per level, in catalogue order.
    static std::vector<MapNodePlacement> Compute(const LevelsData::LevelList& levels,
                                                 const Settings& settings);
    /// The row of every level (catalogue order): 0 for a level no level leads to, else one more
    /// than its deepest predecessor. Levels on a cycle (none in the catalogue) go below the rest.
    static std::vector<int> AssignRows(const LevelsData::LevelList& levels);
    /// The nodes that a straight line between next levels passes closer than `clearance`,
    /// as (line's first level, line's second level, node in the way).
    struct Obstruction {
        const LevelDef* from;
        const LevelDef* to;
        const LevelDef* node;
    };
    static std::vector<Obstruction> FindObstructions(
        const std::vector<MapNodePlacement>& placements, float clearance);
    /// How many pairs of straight lines between next levels cross, for the given placements.
    static int CountCrossings(const std::vector<MapNodePlacement>& placements);
    /// The point of the segment a-b nearest to `c` (a itself when the segment is a point).
    static glm::vec2 NearestOnSegment(glm::vec2 c, glm::vec2 a, glm::vec2 b);
    static float DistanceToSegment(glm::vec2 c, glm::vec2 a, glm::vec2 b);

private:
    static void ClearLines(std::vector<MapNodePlacement>& placements, const Settings& settings);
};

}  // namespace sumcross
