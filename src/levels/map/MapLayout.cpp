/*
 * Turns the next-level links of a level list into node positions and measures the result. Compute
 * takes rows from AssignRows, splits long links into chains of dummy vertices, reorders the rows
 * in sweeps, keeps the best order seen and then sets coordinates. When a line clearance is set,
 * ClearLines finishes by asking FindObstructions again and again and moving nodes sideways. Links
 * to levels outside the list are ignored throughout. A vertex number below the level count is also
 * that level's index in the list, which ties the graph to the placements.
 */
#include "levels/map/MapLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <unordered_map>

#include <glm/geometric.hpp>

#include "game/LevelDef.h"

namespace sumcross {

namespace {

using IndexOf = std::unordered_map<const LevelDef*, int>;

// Maps each level to its index in the list; emplace keeps the first index if a level appears
// twice.
IndexOf MakeIndex(const LevelsData::LevelList& levels) {
    IndexOf index;
    for (size_t i = 0; i < levels.size(); ++i) {
        index.emplace(levels[i].get(), static_cast<int>(i));
    }
    return index;
}

// The graph for ordering: real levels first, then one dummy vertex per row that a long line
// passes, so lines spanning several rows take part in the crossing count of every row.
struct LayeredGraph {
    // Indexed by vertex number, as are down and up.
    std::vector<int> row;
    std::vector<std::vector<int>> down;  // neighbours one row below
    std::vector<std::vector<int>> up;    // neighbours one row above
    std::vector<std::vector<int>> rows;  // vertices of each row, in order

    // Grows the three per-vertex lists together so that one number fits them all. The caller puts
    // the vertex into rows itself.
    int AddVertex(int r) {
        row.push_back(r);
        down.emplace_back();
        up.emplace_back();
        return static_cast<int>(row.size()) - 1;
    }
    // Recorded at both ends, because the downward sweep reads up and the upward sweep reads down.
    void Link(int from, int to) {
        down[from].push_back(to);
        up[to].push_back(from);
    }
};

// Compares every pair of links between a row and the next, so the cost grows with the square of
// the link count. Two links cross when their ends stand in opposite order: places 0 to 2 and 1 to
// 0 give (0 - 1) * (2 - 0) = -2, a crossing. Links that share an end give 0 and don't count.
int CrossingsBetween(const LayeredGraph& g, const std::vector<int>& upper,
                     const std::vector<int>& position) {
    struct Edge {
        int a, b;
    };
    std::vector<Edge> edges;
    for (int u : upper) {
        for (int v : g.down[u]) {
            edges.push_back({position[u], position[v]});
        }
    }
    int crossings = 0;
    for (size_t i = 0; i < edges.size(); ++i) {
        for (size_t j = i + 1; j < edges.size(); ++j) {
            if ((edges[i].a - edges[j].a) * (edges[i].b - edges[j].b) < 0) {
                ++crossings;
            }
        }
    }
    return crossings;
}

int TotalCrossings(const LayeredGraph& g, const std::vector<int>& position) {
    int total = 0;
    for (size_t r = 0; r + 1 < g.rows.size(); ++r) {
        total += CrossingsBetween(g, g.rows[r], position);
    }
    return total;
}

// Rewrites each vertex's place from the order in rows. It must run after any reordering, since the
// sorts and crossing counts take places from position.
void UpdatePositions(const LayeredGraph& g, std::vector<int>& position) {
    for (const auto& rowVertices : g.rows) {
        for (size_t i = 0; i < rowVertices.size(); ++i) {
            position[rowVertices[i]] = static_cast<int>(i);
        }
    }
}

// Sorts one row by the mean place of each vertex's neighbours in the row before it; a vertex
// without such neighbours keeps its own place as its key.
void SortByBarycentre(LayeredGraph& g, int r, const std::vector<std::vector<int>>& neighbours,
                      std::vector<int>& position) {
    std::vector<int>& vertices = g.rows[r];
    std::vector<std::pair<double, int>> keyed;
    for (int v : vertices) {
        double key = position[v];
        if (!neighbours[v].empty()) {
            double sum = 0;
            for (int n : neighbours[v]) {
                sum += position[n];
            }
            key = sum / static_cast<double>(neighbours[v].size());
        }
        keyed.push_back({key, v});
    }
    // Stability keeps vertices with equal keys in their present order, so ties don't shuffle the
    // row.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i) {
        vertices[i] = keyed[i].second;
    }
    // The sort of the next row reads these new places.
    UpdatePositions(g, position);
}

// True when each segment's ends lie on opposite sides of the other. Cross products within 1e-5 of
// zero count as on the line, so lines that merely touch or share a node are not crossings.
bool Crosses(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
    auto side = [](glm::vec2 p, glm::vec2 q, glm::vec2 r) {
        const float cross = (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
        return (cross > 1e-5f) - (cross < -1e-5f);
    };
    return side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0;
}

}  // namespace

glm::vec2 MapLayout::NearestOnSegment(glm::vec2 c, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float length2 = glm::dot(ab, ab);
    // Clamping keeps the point between the ends: for a = (0, 0), b = (4, 0) and c = (6, 3), t is
    // 24 / 16 = 1.5, cut to 1, so the nearest point is b. The length check avoids dividing by
    // zero.
    const float t = length2 > 0 ? std::clamp(glm::dot(c - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
    return a + t * ab;
}

float MapLayout::DistanceToSegment(glm::vec2 c, glm::vec2 a, glm::vec2 b) {
    return glm::distance(c, NearestOnSegment(c, a, b));
}

// Changes x alone, so rows and their stagger stay as Compute set them. It stops once nothing is
// blocked or after 40 passes, and in the second case some lines may still run too close to a node.
void MapLayout::ClearLines(std::vector<MapNodePlacement>& placements, const Settings& settings) {
    std::unordered_map<const LevelDef*, MapNodePlacement*> byLevel;
    for (MapNodePlacement& p : placements) {
        // These pointers stay valid because nothing is added to or removed from placements here.
        byLevel.emplace(p.level, &p);
    }
    // The small margin lets a node on the map's edge pass despite rounding. The moved node is left
    // out of the distance test, or it could be too near its own old position.
    const auto fits = [&](const MapNodePlacement& moved, glm::vec2 to) {
        if (std::abs(to.x) > settings.width / 2 + 1e-4f) {
            return false;
        }
        for (const MapNodePlacement& other : placements) {
            if (&other != &moved && glm::distance(other.position, to) < settings.minNodeDistance) {
                return false;
            }
        }
        return true;
    };
    // Each pass slides every node in the way off the line it blocks, sideways; lines move with
    // their nodes, so a few passes settle it.
    constexpr float STEP = 0.1f;
    for (int pass = 0; pass < 40; ++pass) {
        const std::vector<Obstruction> blocked =
            FindObstructions(placements, settings.lineClearance);
        if (blocked.empty()) {
            return;
        }
        for (const Obstruction& o : blocked) {
            // Positions are read afresh, since an earlier entry of this pass may have moved these
            // nodes.
            MapNodePlacement& c = *byLevel.at(o.node);
            const glm::vec2 a = byLevel.at(o.from)->position;
            const glm::vec2 b = byLevel.at(o.to)->position;
            // Away from the nearest point of the line, sideways, by as much as it takes: a
            // sideways step moves a node off a line by the step times the line's steepness.
            const glm::vec2 ab = b - a;
            // A node exactly on the line goes right.
            const float away = c.position.x >= NearestOnSegment(c.position, a, b).x ? 1.0f : -1.0f;
            const float steep = std::max(0.3f, std::abs(ab.y) / glm::length(ab));
            const float missing =
                settings.lineClearance - DistanceToSegment(c.position, a, b) + 0.01f;
            // With clearance 0.5, distance 0.3 and steepness 0.6, missing is 0.21 and the shift
            // 0.35. The floor of 0.3 on the steepness bounds the shift for nearly level lines, and
            // STEP keeps tiny gaps from being closed by tiny moves.
            const float shift = std::max(STEP, missing / steep);
            // The node in the way slides off the line; if it has no room either way, the line's
            // upper end slides the other way, swinging the line off the node.
            MapNodePlacement& upper = a.y < b.y ? *byLevel.at(o.to) : *byLevel.at(o.from);
            // The first move that fits is taken: the full shift, a small step the same way, a
            // small step back, then the line's upper end. If none fits, the node stays for this
            // pass.
            const struct {
                MapNodePlacement* node;
                glm::vec2 step;
            } tries[] = {{&c, {away * shift, 0}},
                         {&c, {away * STEP, 0}},
                         {&c, {-away * STEP, 0}},
                         {&upper, {-away * STEP, 0}}};
            for (const auto& attempt : tries) {
                const glm::vec2 to = attempt.node->position + attempt.step;
                if (fits(*attempt.node, to)) {
                    attempt.node->position = to;
                    break;
                }
            }
        }
    }
}

// A level becomes ready once all its predecessors in the list are placed, so its row is final
// before it is passed on. With links A to B, B to C and A to C, level C first gets row 1 from A,
// then row 2 from B.
std::vector<int> MapLayout::AssignRows(const LevelsData::LevelList& levels) {
    const IndexOf index = MakeIndex(levels);
    const size_t n = levels.size();
    std::vector<int> incoming(n, 0);
    for (const auto& level : levels) {
        if (level->nextLevels) {
            for (const LevelDef* next : *level->nextLevels) {
                if (auto it = index.find(next); it != index.end()) {
                    ++incoming[it->second];
                }
            }
        }
    }
    // Longest path from the starts, in topological order.
    std::vector<int> row(n, 0);
    std::vector<int> ready;
    for (size_t i = 0; i < n; ++i) {
        if (incoming[i] == 0) {
            ready.push_back(static_cast<int>(i));
        }
    }
    std::vector<bool> placed(n, false);
    // The list grows inside the loop, so it is walked by index; push_back could invalidate
    // iterators.
    for (size_t k = 0; k < ready.size(); ++k) {
        const int i = ready[k];
        placed[i] = true;
        const LevelDef& level = *levels[i];
        if (!level.nextLevels) {
            continue;
        }
        for (const LevelDef* next : *level.nextLevels) {
            if (auto it = index.find(next); it != index.end()) {
                row[it->second] = std::max(row[it->second], row[i] + 1);
                if (--incoming[it->second] == 0) {
                    ready.push_back(it->second);
                }
            }
        }
    }
    const int deepest = n == 0 ? 0 : *std::max_element(row.begin(), row.end());
    for (size_t i = 0; i < n; ++i) {
        // Levels on a cycle, or reached through one, keep a count above zero and so never became
        // ready.
        if (!placed[i]) {
            row[i] = deepest + 1;
        }
    }
    return row;
}

std::vector<MapNodePlacement> MapLayout::Compute(const LevelsData::LevelList& levels,
                                                 const Settings& settings) {
    const IndexOf index = MakeIndex(levels);
    const std::vector<int> levelRow = AssignRows(levels);
    const int rowCount =
        levels.empty() ? 0 : *std::max_element(levelRow.begin(), levelRow.end()) + 1;

    LayeredGraph g;
    g.rows.resize(rowCount);
    for (size_t i = 0; i < levels.size(); ++i) {
        // Levels go in before any dummy, so vertex i is level i; the linking and placing below
        // rely on it.
        g.rows[levelRow[i]].push_back(g.AddVertex(levelRow[i]));
    }
    for (size_t i = 0; i < levels.size(); ++i) {
        if (!levels[i]->nextLevels) {
            continue;
        }
        for (const LevelDef* next : *levels[i]->nextLevels) {
            auto it = index.find(next);
            // A link that doesn't lead down, which a cycle can produce, has no place in a
            // row-by-row graph and takes no part in the ordering.
            if (it == index.end() || levelRow[it->second] <= levelRow[i]) {
                continue;
            }
            int from = static_cast<int>(i);
            // A link from row 0 to row 3 gets dummies in rows 1 and 2, so each Link joins
            // neighbouring rows.
            for (int r = levelRow[i] + 1; r < levelRow[it->second]; ++r) {
                const int dummy = g.AddVertex(r);
                g.rows[r].push_back(dummy);
                g.Link(from, dummy);
                from = dummy;
            }
            g.Link(from, it->second);
        }
    }

    std::vector<int> position(g.row.size(), 0);
    UpdatePositions(g, position);
    // A sweep can also add crossings, so the best order is kept apart from the one being sorted.
    std::vector<std::vector<int>> best = g.rows;
    int bestCrossings = TotalCrossings(g, position);
    for (int pass = 0; pass < settings.orderingPasses && bestCrossings > 0; ++pass) {
        // Going down, each row is sorted by the row above it; the loop after this goes back up,
        // sorting by the row below.
        for (int r = 1; r < rowCount; ++r) {
            SortByBarycentre(g, r, g.up, position);
        }
        for (int r = rowCount - 2; r >= 0; --r) {
            SortByBarycentre(g, r, g.down, position);
        }
        const int crossings = TotalCrossings(g, position);
        // Strictly fewer, so an equal count keeps the earlier order.
        if (crossings < bestCrossings) {
            bestCrossings = crossings;
            best = g.rows;
        }
    }

    std::vector<MapNodePlacement> placements(levels.size());
    float top = 0;
    for (int r = 0; r < rowCount; ++r) {
        // With lines to keep clear, a long line's passage through a row takes a place of its
        // own there, so the row's nodes leave it room.
        std::vector<int> slots;
        for (int v : best[r]) {
            if (v < static_cast<int>(levels.size()) || settings.lineClearance > 0) {
                slots.push_back(v);
            }
        }
        const float count = static_cast<float>(slots.size());
        // With width 5, four places would stand 5 / 3 = 1.67 apart and are held to 1.3 by the
        // default limit, while six stand 1 apart. A lone place has no gap to divide by.
        const float spacing =
            std::min(settings.maxColumnSpacing, count > 1 ? settings.width / (count - 1) : 0.0f);
        // Too close side by side: every second place drops so that its diagonal neighbours
        // keep the distance, and the rows below move down by as much.
        const float drop = settings.minNodeDistance > spacing && count > 1
                               ? std::sqrt(settings.minNodeDistance * settings.minNodeDistance -
                                           spacing * spacing) +
                                     0.01f
                               : 0.0f;
        int column = 0;
        for (size_t c = 0; c < slots.size(); ++c) {
            // A dummy uses up its place in the row but gets no placement and no column number.
            if (slots[c] >= static_cast<int>(levels.size())) {
                continue;
            }
            MapNodePlacement& p = placements[slots[c]];
            p.level = levels[slots[c]].get();
            p.row = r;
            p.column = column++;
            // Centred on x = 0: three places 1.3 apart stand at -1.3, 0 and 1.3.
            p.position = {(static_cast<float>(c) - (count - 1) * 0.5f) * spacing,
                          top - (c % 2 == 1 ? drop : 0.0f)};
        }
        top -= settings.rowSpacing + drop;
    }
    if (settings.lineClearance > 0) {
        ClearLines(placements, settings);
    }
    return placements;
}

// Tests each line against the placed nodes other than its ends. A node exactly at the clearance is
// not reported, and one that blocks several lines is reported once for each.
std::vector<MapLayout::Obstruction> MapLayout::FindObstructions(
    const std::vector<MapNodePlacement>& placements, float clearance) {
    std::vector<Obstruction> found;
    std::unordered_map<const LevelDef*, glm::vec2> at;
    for (const MapNodePlacement& p : placements) {
        // Gathered first, because a link may lead to a placement later in the list.
        at.emplace(p.level, p.position);
    }
    for (const MapNodePlacement& p : placements) {
        if (p.level == nullptr || !p.level->nextLevels) {
            continue;
        }
        for (const LevelDef* next : *p.level->nextLevels) {
            auto end = at.find(next);
            if (end == at.end()) {
                continue;
            }
            for (const MapNodePlacement& c : placements) {
                if (c.level == p.level || c.level == next || c.level == nullptr) {
                    continue;
                }
                if (DistanceToSegment(c.position, p.position, end->second) < clearance) {
                    found.push_back({p.level, next, c.level});
                }
            }
        }
    }
    return found;
}

// Works on the given coordinates, so unlike TotalCrossings it sees the effect of staggering and of
// nodes moved by ClearLines.
int MapLayout::CountCrossings(const std::vector<MapNodePlacement>& placements) {
    std::unordered_map<const LevelDef*, glm::vec2> at;
    for (const MapNodePlacement& p : placements) {
        at.emplace(p.level, p.position);
    }
    struct Segment {
        glm::vec2 a, b;
    };
    std::vector<Segment> lines;
    for (const MapNodePlacement& p : placements) {
        if (p.level == nullptr || !p.level->nextLevels) {
            continue;
        }
        for (const LevelDef* next : *p.level->nextLevels) {
            if (auto it = at.find(next); it != at.end()) {
                lines.push_back({p.position, it->second});
            }
        }
    }
    int crossings = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        for (size_t j = i + 1; j < lines.size(); ++j) {
            if (Crosses(lines[i].a, lines[i].b, lines[j].a, lines[j].b)) {
                ++crossings;
            }
        }
    }
    return crossings;
}

}  // namespace sumcross
