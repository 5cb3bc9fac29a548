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
                    {.maxOperand = 30,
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
                    {.maxOperand = 60,
                     .maxFactor = 12,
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
constexpr int32_t MAX_DRAWS = 400;
// Tries at growing one more equation onto a board before it is taken as grown.
constexpr int32_t GROW_TRIES = 40;
// The solver's budget while rating a draw (a board over it is drawn again).
constexpr int64_t RATING_BUDGET = 400000;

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

// Whether `text` may go at `start`: inside the board, free cells before and after it, every
// crossing on a digit it shares, and no free cell of it beside another equation.
bool Fits(const Sketch& sketch, GridCell start, Orientation orientation, const std::string& text) {
    const int32_t length = static_cast<int32_t>(text.size());
    const GridCell before = GridCell::OfCharacter(start, orientation, -1);
    const GridCell after = GridCell::OfCharacter(start, orientation, length);
    const GridCell last = GridCell::OfCharacter(start, orientation, length - 1);
    if (!sketch.Inside(start.x, start.y) || !sketch.Inside(last.x, last.y) ||
        sketch.At(before.x, before.y) != '\0' || sketch.At(after.x, after.y) != '\0') {
        return false;
    }
    const GridCell side = orientation == Orientation::HORIZONTAL ? GridCell{0, 1} : GridCell{1, 0};
    for (int32_t i = 0; i < length; ++i) {
        const GridCell cell = GridCell::OfCharacter(start, orientation, i);
        const char existing = sketch.At(cell.x, cell.y);
        if (existing != '\0') {
            if (existing != text[i] || !IsDigit(existing) ||
                (sketch.directions[cell.y][cell.x] & DirectionBit(orientation)) != 0) {
                return false;
            }
            continue;
        }
        if (sketch.At(cell.x + side.x, cell.y + side.y) != '\0' ||
            sketch.At(cell.x - side.x, cell.y - side.y) != '\0') {
            return false;
        }
    }
    return true;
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

// One more equation across a digit of the board that no equation crosses yet.
bool Grow(Sketch& sketch, BoardRandom& random, const EquationRecipe& recipe) {
    const BoardEquation& anchor =
        sketch.equations[random.Index(static_cast<int32_t>(sketch.equations.size()))];
    const int32_t index = random.Index(static_cast<int32_t>(anchor.text.size()));
    const GridCell cell = GridCell::OfCharacter(anchor.position, anchor.orientation, index);
    const char digit = anchor.text[index];
    if (!IsDigit(digit) || sketch.directions[cell.y][cell.x] == 3) {
        return false;
    }
    const Orientation orientation = anchor.orientation == Orientation::HORIZONTAL
                                        ? Orientation::VERTICAL
                                        : Orientation::HORIZONTAL;
    const std::string text = DrawText(random, recipe);
    const int32_t length = static_cast<int32_t>(text.size());
    const int32_t first = random.Index(length);
    for (int32_t k = 0; k < length; ++k) {
        const int32_t at = (first + k) % length;
        if (text[at] != digit) {
            continue;
        }
        const GridCell start = GridCell::OfCharacter(cell, orientation, -at);
        if (Fits(sketch, start, orientation, text)) {
            Place(sketch, start, orientation, text);
            return true;
        }
    }
    return false;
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
        const SolveResult solved = Solve(*grid, {.solutionCap = 1, .workBudget = RATING_BUDGET});
        if (solved.solutions == 0) {
            continue;
        }
        board.equations = std::move(equations);
        board.cells = static_cast<int32_t>(grid->cells.size());
        board.rating = solved.rating;
        if (solved.rating >= band.low && solved.rating <= band.high) {
            break;
        }
    }
    return board;
}

}  // namespace sumcross
