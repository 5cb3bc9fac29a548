#include "levels/map/MapLayout.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <unordered_map>

#include "game/LevelDef.h"

namespace sumcross {

namespace {

using IndexOf = std::unordered_map<const LevelDef*, int>;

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
    std::vector<int> row;
    std::vector<std::vector<int>> down;  // neighbours one row below
    std::vector<std::vector<int>> up;    // neighbours one row above
    std::vector<std::vector<int>> rows;  // vertices of each row, in order

    int AddVertex(int r) {
        row.push_back(r);
        down.emplace_back();
        up.emplace_back();
        return static_cast<int>(row.size()) - 1;
    }
    void Link(int from, int to) {
        down[from].push_back(to);
        up[to].push_back(from);
    }
};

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
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i) {
        vertices[i] = keyed[i].second;
    }
    UpdatePositions(g, position);
}

bool Crosses(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
    auto side = [](glm::vec2 p, glm::vec2 q, glm::vec2 r) {
        const float cross = (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
        return (cross > 1e-5f) - (cross < -1e-5f);
    };
    return side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0;
}

}  // namespace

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
        g.rows[levelRow[i]].push_back(g.AddVertex(levelRow[i]));
    }
    for (size_t i = 0; i < levels.size(); ++i) {
        if (!levels[i]->nextLevels) {
            continue;
        }
        for (const LevelDef* next : *levels[i]->nextLevels) {
            auto it = index.find(next);
            if (it == index.end() || levelRow[it->second] <= levelRow[i]) {
                continue;
            }
            int from = static_cast<int>(i);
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
    std::vector<std::vector<int>> best = g.rows;
    int bestCrossings = TotalCrossings(g, position);
    for (int pass = 0; pass < settings.orderingPasses && bestCrossings > 0; ++pass) {
        for (int r = 1; r < rowCount; ++r) {
            SortByBarycentre(g, r, g.up, position);
        }
        for (int r = rowCount - 2; r >= 0; --r) {
            SortByBarycentre(g, r, g.down, position);
        }
        const int crossings = TotalCrossings(g, position);
        if (crossings < bestCrossings) {
            bestCrossings = crossings;
            best = g.rows;
        }
    }

    std::vector<MapNodePlacement> placements(levels.size());
    for (int r = 0; r < rowCount; ++r) {
        std::vector<int> real;
        for (int v : best[r]) {
            if (v < static_cast<int>(levels.size())) {
                real.push_back(v);
            }
        }
        const float count = static_cast<float>(real.size());
        const float spacing =
            std::min(settings.maxColumnSpacing, count > 1 ? settings.width / (count - 1) : 0.0f);
        for (size_t c = 0; c < real.size(); ++c) {
            MapNodePlacement& p = placements[real[c]];
            p.level = levels[real[c]].get();
            p.row = r;
            p.column = static_cast<int>(c);
            p.position = {(static_cast<float>(c) - (count - 1) * 0.5f) * spacing,
                          -static_cast<float>(r) * settings.rowSpacing};
        }
    }
    return placements;
}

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
