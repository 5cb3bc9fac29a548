// Contents: [Recipes] what each tier draws; [Growing] a crossword grown one equation at a time;
// [Keeping] the solver's verdict on each draw.
#include "game/graded/BoardGenerator.h"

#include <algorithm>
#include <array>
#include <optional>

#include "game/graded/BoardGrid.h"
#include "game/graded/BoardRandom.h"
#include "game/graded/EquationDraw.h"
#include "game/graded/Solver.h"
#include "game/graded/TierBands.h"

namespace sumcross {

namespace {

// ---- [Recipes] ----------------------------------------------------------------------------

struct TierRecipe {
    int32_t minEquations = 1;
    int32_t maxEquations = 1;
    int32_t size = 9;  ///< the board fits in size x size cells
    EquationRecipe equation;
};

TierRecipe RecipeOf(Tier tier) {
    switch (tier) {
        case Tier::Easy:
            return {2, 3, 7, {.maxOperand = 9, .maxFactor = 9, .maxLength = 7}};
        case Tier::Medium:
            return {4,
                    5,
                    8,
                    {.maxOperand = 15,
                     .maxFactor = 9,
                     .times = true,
                     .threeOperandPercent = 10,
                     .balancedPercent = 10,
                     .maxLength = 8}};
        case Tier::Hard:
            return {6,
                    7,
                    9,
                    {.maxOperand = 12,
                     .maxFactor = 9,
                     .times = true,
                     .divide = true,
                     .threeOperandPercent = 20,
                     .balancedPercent = 20,
                     .resultFirstPercent = 15,
                     .maxLength = 9}};
        case Tier::Expert:
            return {8,
                    10,
                    9,
                    {.maxOperand = 20,
                     .maxFactor = 9,
                     .times = true,
                     .divide = true,
                     .threeOperandPercent = 30,
                     .balancedPercent = 30,
                     .resultFirstPercent = 20,
                     .maxLength = 9}};
    }
    return {};
}

// Draws until one board is kept; past this many the last rated draw is taken as it is.
constexpr int32_t MAX_DRAWS = 200;
// Tries at growing one more equation onto a board before it is taken as grown.
constexpr int32_t GROW_TRIES = 12;

// ---- [Growing] ----------------------------------------------------------------------------

constexpr int32_t MAX_SIZE = 9;

// The board while it grows: a character per cell ('\0' empty) and the directions through it.
struct Sketch {
    int32_t size = MAX_SIZE;
    std::array<std::array<char, MAX_SIZE>, MAX_SIZE> symbol{};
    std::array<std::array<uint8_t, MAX_SIZE>, MAX_SIZE> directions{};  // bit 0 across, 1 down
    std::vector<BoardEquation> equations;

    bool Inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < size && y < size; }
    char At(int32_t x, int32_t y) const { return Inside(x, y) ? symbol[y][x] : '\0'; }
};

uint8_t DirectionBit(Orientation orientation) {
    return orientation == Orientation::HORIZONTAL ? 1 : 2;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// How many equations `text` crosses at `start`, or -1 when it may not go there: it must lie
// inside the board with free cells before and after it, cross only on digits it shares, and
// have no free cell of it beside another equation.
int32_t Crossings(const Sketch& sketch, GridCell start, Orientation orientation,
                  const std::string& text) {
    const int32_t length = static_cast<int32_t>(text.size());
    const GridCell before = GridCell::OfCharacter(start, orientation, -1);
    const GridCell after = GridCell::OfCharacter(start, orientation, length);
    const GridCell last = GridCell::OfCharacter(start, orientation, length - 1);
    if (!sketch.Inside(start.x, start.y) || !sketch.Inside(last.x, last.y) ||
        sketch.At(before.x, before.y) != '\0' || sketch.At(after.x, after.y) != '\0') {
        return -1;
    }
    const GridCell side = orientation == Orientation::HORIZONTAL ? GridCell{0, 1} : GridCell{1, 0};
    int32_t crossings = 0;
    for (int32_t i = 0; i < length; ++i) {
        const GridCell cell = GridCell::OfCharacter(start, orientation, i);
        const char existing = sketch.At(cell.x, cell.y);
        if (existing != '\0') {
            if (existing != text[i] || !IsDigit(existing) ||
                (sketch.directions[cell.y][cell.x] & DirectionBit(orientation)) != 0) {
                return -1;
            }
            ++crossings;
            continue;
        }
        if (sketch.At(cell.x + side.x, cell.y + side.y) != '\0' ||
            sketch.At(cell.x - side.x, cell.y - side.y) != '\0') {
            return -1;
        }
    }
    return crossings;
}

void Place(Sketch& sketch, GridCell start, Orientation orientation, const std::string& text) {
    for (int32_t i = 0; i < static_cast<int32_t>(text.size()); ++i) {
        const GridCell cell = GridCell::OfCharacter(start, orientation, i);
        sketch.symbol[cell.y][cell.x] = text[i];
        sketch.directions[cell.y][cell.x] |= DirectionBit(orientation);
    }
    sketch.equations.push_back({start, orientation, text});
}

std::string DrawText(BoardRandom& random, const EquationRecipe& recipe) {
    while (true) {
        if (std::optional<std::string> text = DrawEquation(random, recipe)) {
            return *text;
        }
    }
}

// One more equation, drawn and then placed where it crosses the most equations (one at least),
// a random one of those places.
bool Grow(Sketch& sketch, BoardRandom& random, const EquationRecipe& recipe) {
    const std::string text = DrawText(random, recipe);
    struct Spot {
        GridCell start;
        Orientation orientation;
    };
    std::vector<Spot> best;
    int32_t most = 1;
    for (Orientation orientation : {Orientation::HORIZONTAL, Orientation::VERTICAL}) {
        for (int32_t y = 0; y < sketch.size; ++y) {
            for (int32_t x = 0; x < sketch.size; ++x) {
                const int32_t crossings = Crossings(sketch, {x, y}, orientation, text);
                if (crossings > most) {
                    most = crossings;
                    best.clear();
                }
                if (crossings == most) {
                    best.push_back({{x, y}, orientation});
                }
            }
        }
    }
    if (best.empty()) {
        return false;
    }
    const Spot& spot = best[random.Index(static_cast<int32_t>(best.size()))];
    Place(sketch, spot.start, spot.orientation, text);
    return true;
}

// The equations moved so that the board starts at (0, 0), rows first, then columns.
std::vector<BoardEquation> Settle(std::vector<BoardEquation> equations) {
    int32_t left = MAX_SIZE;
    int32_t top = MAX_SIZE;
    for (const BoardEquation& equation : equations) {
        left = std::min(left, equation.position.x);
        top = std::min(top, equation.position.y);
    }
    for (BoardEquation& equation : equations) {
        equation.position.x -= left;
        equation.position.y -= top;
    }
    std::sort(equations.begin(), equations.end(),
              [](const BoardEquation& a, const BoardEquation& b) {
                  if (a.orientation != b.orientation) {
                      return a.orientation < b.orientation;
                  }
                  return a.orientation == Orientation::HORIZONTAL
                             ? std::pair(a.position.y, a.position.x) <
                                   std::pair(b.position.y, b.position.x)
                             : std::pair(a.position.x, a.position.y) <
                                   std::pair(b.position.x, b.position.y);
              });
    return equations;
}

std::vector<BoardEquation> DrawLayout(BoardRandom& random, const TierRecipe& recipe) {
    while (true) {
        Sketch sketch;
        sketch.size = recipe.size;
        const int32_t target = random.Between(recipe.minEquations, recipe.maxEquations);
        const std::string first = DrawText(random, recipe.equation);
        const int32_t length = static_cast<int32_t>(first.size());
        Place(sketch, {random.Between(0, recipe.size - length), random.Between(0, recipe.size - 1)},
              Orientation::HORIZONTAL, first);
        for (int32_t tries = 0;
             tries < GROW_TRIES * target && static_cast<int32_t>(sketch.equations.size()) < target;
             ++tries) {
            Grow(sketch, random, recipe.equation);
        }
        if (static_cast<int32_t>(sketch.equations.size()) >= recipe.minEquations) {
            return Settle(std::move(sketch.equations));
        }
    }
}

// Mixes the tier into the seed, so that the tiers of one seed draw unrelated boards.
uint64_t StreamSeed(Tier tier, uint64_t seed) {
    BoardRandom mix(seed ^ (0x5DEECE66Dull * (static_cast<uint64_t>(tier) + 1)));
    return mix.Next();
}

}  // namespace

std::vector<BoardEquation> DrawBoardLayout(Tier tier, BoardRandom& random) {
    return DrawLayout(random, RecipeOf(tier));
}

// ---- [Keeping] ----------------------------------------------------------------------------

GradedBoard GenerateBoard(Tier tier, uint64_t seed) {
    const TierRecipe recipe = RecipeOf(tier);
    const RatingBand band = TierBand(tier);
    BoardRandom random(StreamSeed(tier, seed));
    GradedBoard board{tier, seed, {}, 0, 0};
    for (int32_t draw = 0; draw < MAX_DRAWS; ++draw) {
        std::vector<BoardEquation> equations = DrawLayout(random, recipe);
        const platform::Result<BoardGrid> grid = BuildBoardGrid(equations);
        if (!grid) {
            continue;  // cannot happen for a grown layout; drawn again all the same
        }
        const SolveResult solved = Solve(*grid, {.solutionCap = 1});
        if (solved.solutions == 0 && !board.equations.empty()) {
            continue;
        }
        board.equations = std::move(equations);
        board.cells = static_cast<int32_t>(grid->cells.size());
        board.rating = solved.solutions > 0 ? solved.rating : -1;
        if (solved.solutions > 0 && solved.rating >= band.low && solved.rating <= band.high) {
            break;
        }
    }
    return board;
}

}  // namespace sumcross
