// Generates the fixed puzzles of the two crossword levels and prints them as the C++ source of
// src/levels/CrosswordPuzzles.cpp. The seed is fixed and the draws use only std::mt19937's
// standard sequence, so the output is the same on every machine:
//
//     build/sumcross_tool_crosswords > src/levels/CrosswordPuzzles.cpp
//
// Each puzzle is a grid of digits M[r][c]: row r and column c cross in cell (2c, 2r), the cell
// that holds M[r][c]. The last column and the last row hold the first digits of the results of
// the other rows and columns, which is what keeps every number of two digits at the end of its
// string. The hand-picked puzzles below stand at fixed places in the lists.

#include <cstdint>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/eval/ExpressionEvaluator.h"

namespace {

using Puzzle = std::vector<std::string>;

constexpr uint32_t SEED = 20240611;
constexpr int PUZZLE_COUNT = 50;

struct Fixed {
    size_t index;
    Puzzle puzzle;
};

const std::vector<Fixed> FIXED_CROSSWORD = {
    {0, {"8+4=12", "2+9=11", "8+2=10", "4+9=13", "1+1=2", "1+1=2"}},
    {1, {"4+2=6", "8+4=12", "4+8=12", "2+4=6", "6+1=7", "1+6=7"}},
    {3, {"1+2=3", "6+2=8", "1+6=7", "2+2=4", "3+8=11", "7+4=11"}},
};

const std::vector<Fixed> FIXED_BIG_CROSSWORD = {
    {0, {"2+7=5+4", "5+2=4+3", "3+7=8+2", "2+5=3+4", "7+2=7+2", "5+4=8+1", "4+3=2+5", "4+2=1+5"}},
    {2, {"9+3=2+10", "7+2=7+2", "6+4=8+2", "9+7=6+10", "3+2=4+1", "2+7=8+1", "1+2=2+1", "1+1=1+1"}},
};

int FirstDigit(int value) {
    return value >= 10 ? value / 10 : value;
}

int Draw(std::mt19937& engine, int first, int last) {
    return first + static_cast<int>(engine() % static_cast<uint32_t>(last - first + 1));
}

// The crossword: rows y = 0, 2, columns x = 0, 2, 4, row y = 4; "a+b=s" with digits 1 to 9.
bool MakeCrossword(std::mt19937& engine, Puzzle& out) {
    int m[3][3];
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c) {
            m[r][c] = Draw(engine, 1, 9);
        }
    }
    for (int i = 0; i < 2; ++i) {
        m[i][2] = FirstDigit(m[i][0] + m[i][1]);
        m[2][i] = FirstDigit(m[0][i] + m[1][i]);
    }
    const int lastRow = m[2][0] + m[2][1];
    const int lastColumn = m[0][2] + m[1][2];
    if (FirstDigit(lastRow) != FirstDigit(lastColumn)) {
        return false;
    }
    m[2][2] = FirstDigit(lastRow);
    const auto sum = [](int a, int b) {
        return std::to_string(a) + "+" + std::to_string(b) + "=" + std::to_string(a + b);
    };
    out = {sum(m[0][0], m[0][1]), sum(m[1][0], m[1][1]), sum(m[0][0], m[1][0]),
           sum(m[0][1], m[1][1]), sum(m[0][2], m[1][2]), sum(m[2][0], m[2][1])};
    return true;
}

// The big crossword: rows y = 0, 2, 4, columns x = 0, 2, 4, 6, row y = 6; "a+b=c+x" with a, b, c
// digits from 0 to 9 and x from 0 to 15.
bool MakeBigCrossword(std::mt19937& engine, Puzzle& out) {
    int m[4][4];
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            m[r][c] = Draw(engine, 0, 9);
        }
    }
    const auto rest = [](int a, int b, int c) { return a + b - c; };
    const auto fits = [](int x) { return x >= 0 && x <= 15; };
    for (int i = 0; i < 3; ++i) {
        const int row = rest(m[i][0], m[i][1], m[i][2]);
        const int column = rest(m[0][i], m[1][i], m[2][i]);
        if (!fits(row) || !fits(column)) {
            return false;
        }
        m[i][3] = FirstDigit(row);
        m[3][i] = FirstDigit(column);
    }
    const int lastRow = rest(m[3][0], m[3][1], m[3][2]);
    const int lastColumn = rest(m[0][3], m[1][3], m[2][3]);
    if (!fits(lastRow) || !fits(lastColumn) || FirstDigit(lastRow) != FirstDigit(lastColumn)) {
        return false;
    }
    m[3][3] = FirstDigit(lastRow);
    const auto equation = [](int a, int b, int c) {
        return std::to_string(a) + "+" + std::to_string(b) + "=" + std::to_string(c) + "+" +
               std::to_string(a + b - c);
    };
    out = {equation(m[0][0], m[0][1], m[0][2]), equation(m[1][0], m[1][1], m[1][2]),
           equation(m[2][0], m[2][1], m[2][2]), equation(m[0][0], m[1][0], m[2][0]),
           equation(m[0][1], m[1][1], m[2][1]), equation(m[0][2], m[1][2], m[2][2]),
           equation(m[0][3], m[1][3], m[2][3]), equation(m[3][0], m[3][1], m[3][2])};
    return true;
}

bool AllTrue(const Puzzle& puzzle) {
    for (const std::string& math : puzzle) {
        if (!platform::ExpressionEvaluator::Evaluate(math).IsTrue()) {
            return false;
        }
    }
    return true;
}

std::vector<Puzzle> Fill(const std::vector<Fixed>& fixed, std::mt19937& engine,
                         bool (*make)(std::mt19937&, Puzzle&)) {
    std::vector<Puzzle> puzzles(PUZZLE_COUNT);
    std::vector<bool> taken(PUZZLE_COUNT, false);
    std::set<Puzzle> seen;
    for (const Fixed& entry : fixed) {
        if (!AllTrue(entry.puzzle)) {
            std::fprintf(stderr, "a fixed puzzle holds a false equation\n");
            std::exit(1);
        }
        puzzles[entry.index] = entry.puzzle;
        taken[entry.index] = true;
        seen.insert(entry.puzzle);
    }
    for (int i = 0; i < PUZZLE_COUNT; ++i) {
        if (taken[i]) {
            continue;
        }
        Puzzle candidate;
        while (!make(engine, candidate) || !AllTrue(candidate) || seen.count(candidate) != 0) {
        }
        seen.insert(candidate);
        puzzles[i] = candidate;
    }
    return puzzles;
}

void Print(const char* name, const std::vector<Puzzle>& puzzles) {
    std::printf("constexpr std::array<std::array<const char*, %zu>, %zu> %s = {{\n",
                puzzles[0].size(), puzzles.size(), name);
    for (const Puzzle& puzzle : puzzles) {
        std::printf("    {{");
        for (size_t i = 0; i < puzzle.size(); ++i) {
            std::printf("%s\"%s\"", i == 0 ? "" : ", ", puzzle[i].c_str());
        }
        std::printf("}},\n");
    }
    std::printf("}};\n");
}

}  // namespace

int main() {
    std::mt19937 engine(SEED);
    const std::vector<Puzzle> crossword = Fill(FIXED_CROSSWORD, engine, MakeCrossword);
    const std::vector<Puzzle> bigCrossword = Fill(FIXED_BIG_CROSSWORD, engine, MakeBigCrossword);

    std::printf(
        "// Generated by tools/crossword_puzzles.cpp (seed %u); regenerate there rather than "
        "edit.\n",
        SEED);
    std::printf(
        "#include \"levels/CrosswordPuzzles.h\"\n\n#include <array>\n#include <cstddef>\n\n"
        "namespace sumcross {\n\nnamespace {\n\n// clang-format off\n");
    Print("CROSSWORD", crossword);
    std::printf("\n");
    Print("BIG_CROSSWORD", bigCrossword);
    std::printf(
        "// clang-format on\n\n"
        "template <size_t Count, size_t Length>\n"
        "PuzzleList ToList(const std::array<std::array<const char*, Length>, Count>& puzzles) {\n"
        "    PuzzleList list;\n"
        "    list.reserve(Count);\n"
        "    for (const auto& puzzle : puzzles) {\n"
        "        list.emplace_back(puzzle.begin(), puzzle.end());\n"
        "    }\n"
        "    return list;\n"
        "}\n\n"
        "}  // namespace\n\n"
        "PuzzleList CrosswordPuzzles::Crossword() {\n    return ToList(CROSSWORD);\n}\n\n"
        "PuzzleList CrosswordPuzzles::BigCrossword() {\n    return ToList(BIG_CROSSWORD);\n}\n\n"
        "size_t CrosswordPuzzles::CrosswordCount() {\n    return CROSSWORD.size();\n}\n\n"
        "EquationStrings CrosswordPuzzles::CrosswordAt(size_t index) {\n"
        "    return {CROSSWORD.at(index).begin(), CROSSWORD.at(index).end()};\n}\n\n"
        "size_t CrosswordPuzzles::BigCrosswordCount() {\n    return BIG_CROSSWORD.size();\n}\n\n"
        "EquationStrings CrosswordPuzzles::BigCrosswordAt(size_t index) {\n"
        "    return {BIG_CROSSWORD.at(index).begin(), BIG_CROSSWORD.at(index).end()};\n}\n\n"
        "}  // namespace sumcross\n");
    return 0;
}
