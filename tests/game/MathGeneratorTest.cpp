/*
 * Checks equation generation from its single steps up to whole levels. UpdateSymbolMap writes a
 * finished equation into a SymbolMap, GetEquationParams reads that map back as index and symbol
 * constraints for another equation, and GenerateMath makes one attempt under such constraints,
 * giving no value when it fails. GenerateMathStrings works on a whole level with a bounded number
 * of attempts, while GetMathStrings also serves levels that carry fixed puzzles. Many tests sample
 * random results hundreds of times and assert that an outcome occurs, so they rely on the fixture
 * seeding the generator first.
 */
#include "TestSeed.h"
#include "game/MathGenerator.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/LevelsData.h"
#include "game/SymbolMap.h"
#include "levels/mathdefs/Add2MathDef.h"
#include "levels/mathdefs/AddEqualAddSingleDigitsMathDef.h"
#include "levels/mathdefs/AddSingleDigitsMathDef.h"
#include "levels/mathdefs/Multiply2MathDef.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/eval/ExpressionEvaluator.h"

namespace sumcross {
namespace {

using Param = MathGenerator::EquationParam;

class MathGeneratorTest : public ::testing::Test {
protected:
    // The same seed before each test makes its draws repeatable, whichever tests ran earlier;
    // expectations such as "both shapes occur in 200 draws" depend on that.
    void SetUp() override { testsupport::SeedRandom(99); }
};

// The id must name an existing level: the expectation records a failure without leaving the
// function, and the pointer is dereferenced next.
const LevelDef& Level(const char* id) {
    const LevelDef* level = LevelsData::GetLevelById(id);
    EXPECT_NE(level, nullptr) << id;
    return *level;
}

// The equation is built in place inside the level, which takes ownership of the definition through
// the moved pointer. It ends up with exactly one template, so generation has no choice of shape.
void AddEquation(LevelDef& level, GridCell position, Orientation orientation,
                 std::unique_ptr<MathDef> mathDef) {
    EquationDef& equation = level.equations.emplace_back();
    equation.position = position;
    equation.orientation = orientation;
    equation.mathDefs.push_back(std::move(mathDef));
}

TEST_F(MathGeneratorTest, EveryGeneratedLevelGivesTrueStringsThatAgreeOnEveryCell) {
    for (const auto& level : LevelsData::GetAllLevels()) {
        if (!level->PreGeneratedMathStrings().empty()) {
            continue;  // the crosswords are never generated in play
        }
        SCOPED_TRACE("level " + level->levelId);
        for (int round = 0; round < 200; ++round) {
            const EquationStrings strings = MathGenerator::GenerateMathStrings(*level);
            ASSERT_EQ(strings.size(), level->equations.size());
            // Maps a grid cell to the first character written there, across all equations of one
            // round. It is rebuilt each round because rounds are independent puzzles.
            std::map<GridCell, char> cells;
            for (size_t i = 0; i < strings.size(); ++i) {
                ASSERT_TRUE(platform::ExpressionEvaluator::Evaluate(strings[i]).IsTrue())
                    << strings[i];
                for (size_t c = 0; c < strings[i].size(); ++c) {
                    const GridCell cell = level->equations[i].CellOf(static_cast<int32_t>(c));
                    // emplace leaves an existing entry alone, so at a crossing the iterator yields
                    // the earlier equation's character and the next line compares the two. A fresh
                    // cell compares equal to itself.
                    const auto [it, fresh] = cells.emplace(cell, strings[i][c]);
                    ASSERT_EQ(it->second, strings[i][c]) << "cell " << cell.x << "," << cell.y;
                }
            }
        }
    }
}

TEST_F(MathGeneratorTest, CrossLayoutSharesBAndSucceedsAtTheFirstAttempt) {
    const LevelDef& cross = Level("-|-");
    for (int round = 0; round < 500; ++round) {
        // One whole-level attempt only: a failure would throw.
        const EquationStrings strings = MathGenerator::GenerateMathStrings(cross, 1);
        ASSERT_EQ(strings.size(), 2u);
        // The two equations cross at index 2 of both strings, which is b in a one-digit "a+b=c"
        // shape: "3+4=7" puts '4' there.
        EXPECT_EQ(strings[0][2], strings[1][2]) << strings[0] << " / " << strings[1];
    }
}

TEST_F(MathGeneratorTest, CrossingsAreHonouredWhereverTheyFall) {
    struct CrossingCase {
        const char* label;
        std::unique_ptr<MathDef> mathDef;
        std::vector<Param> params;
        // With both flags false, the constraint must be met in some of the 400 attempts but not in
        // all: '1' at index 4 suits "9+3=12" but not "2+3=5".
        bool alwaysMet;  // every attempt succeeds
        bool neverMet;   // no attempt succeeds
    };
    CrossingCase cases[] = {
        {"on variable b", std::make_unique<AddSingleDigitsMathDef>(), {{2, '7'}}, true, false},
        {"on both operands",
         std::make_unique<AddSingleDigitsMathDef>(),
         {{0, '9'}, {2, '9'}},
         true,
         false},
        {"on the result", std::make_unique<AddSingleDigitsMathDef>(), {{4, '1'}}, false, false},
        {"on the matching operator",
         std::make_unique<AddSingleDigitsMathDef>(),
         {{1, '+'}},
         true,
         false},
        {"on another operator",
         std::make_unique<AddSingleDigitsMathDef>(),
         {{1, '*'}},
         false,
         true},
        {"a non-digit on a variable",
         std::make_unique<AddSingleDigitsMathDef>(),
         {{0, '+'}},
         false,
         true},
        {"past the end", std::make_unique<AddSingleDigitsMathDef>(), {{12, '5'}}, true, false},
        // a of two digits shifts b away from position 2: only one-digit a can meet it.
        {"behind a shifted letter", std::make_unique<Add2MathDef>(8), {{2, '7'}}, false, false},
    };
    for (CrossingCase& c : cases) {
        SCOPED_TRACE(c.label);
        int met = 0;
        for (int i = 0; i < 400; ++i) {
            const std::optional<std::string> math =
                MathGenerator::GenerateMath(*c.mathDef, c.params);
            // An empty result is a legitimate failed attempt, not an error; the totals below judge
            // whether failures were allowed for this case.
            if (!math) {
                continue;
            }
            ++met;
            ASSERT_TRUE(platform::ExpressionEvaluator::Evaluate(*math).IsTrue()) << *math;
            for (const Param& param : c.params) {
                // A constraint beyond the string's end touches none of its characters. Index 12
                // lies past even "9+9=18", which has 6, so that case must succeed without being
                // compared.
                if (static_cast<size_t>(param.index) < math->size()) {
                    ASSERT_EQ((*math)[param.index], param.symbol) << *math;
                }
            }
        }
        if (c.alwaysMet) {
            EXPECT_EQ(met, 400);
        } else if (c.neverMet) {
            EXPECT_EQ(met, 0);
        } else {
            EXPECT_GT(met, 0);
            EXPECT_LT(met, 400);
        }
    }
}

TEST_F(MathGeneratorTest, ZeroIsAcceptedAndNegativeXIsDiscarded) {
    const AddEqualAddSingleDigitsMathDef mathDef;
    int zeros = 0;
    int rejected = 0;
    for (int i = 0; i < 3000; ++i) {
        // No constraints are passed, so a missing result here cannot come from a crossing; it
        // counts the discarded draws.
        const std::optional<std::string> math = MathGenerator::GenerateMath(mathDef, {});
        if (!math) {
            ++rejected;
            continue;
        }
        // The string never holds a second '-' sign: x stays >= 0.
        ASSERT_EQ(math->find('-'), std::string::npos) << *math;
        // Looks for a last operand of zero, as in "5+2=7+0". Seeing at least one shows that zero
        // is not filtered out along with the negatives.
        if (math->size() >= 2 && math->substr(math->size() - 2) == "+0") {
            ++zeros;
        }
    }
    EXPECT_GT(zeros, 0);
    EXPECT_GT(rejected, 0);
}

TEST_F(MathGeneratorTest, BothTemplatesOfThePlusMinusLevelsOccur) {
    for (const char* id : {"+-1", "+-2", "+-3"}) {
        SCOPED_TRACE(id);
        std::set<std::string> shapes;
        for (int i = 0; i < 200; ++i) {
            const std::string math = MathGenerator::GetMathStrings(Level(id))[0];
            // "x-a+b=c" has its '=' after two operators, "x-a=b+c" after one.
            shapes.insert(math.find('+') < math.find('=') ? "x-a+b=c" : "x-a=b+c");
        }
        EXPECT_EQ(shapes, (std::set<std::string>{"x-a+b=c", "x-a=b+c"}));
    }
}

TEST_F(MathGeneratorTest, RowsThatDoNotCrossSeeNoConstraints) {
    const LevelDef& threeLines = Level("+++1");
    SymbolMap map;
    MathGenerator::UpdateSymbolMap(map, threeLines.equations[0], "5+5=10");
    EXPECT_TRUE(MathGenerator::GetEquationParams(threeLines.equations[1], map).empty());
    // The map now holds two rows, so the third is checked against both of them together.
    MathGenerator::UpdateSymbolMap(map, threeLines.equations[1], "2+3=5");
    EXPECT_TRUE(MathGenerator::GetEquationParams(threeLines.equations[2], map).empty());
}

TEST_F(MathGeneratorTest, EquationParamsReadTheFirstTwentyCellsInOrder) {
    EquationDef column;
    column.position = {2, 0};
    column.orientation = Orientation::VERTICAL;
    SymbolMap map;
    // Index 19 is set before index 2 on purpose: the expected list is ordered by position along
    // the column, not by insertion.
    map.Set({2, 19}, '1');
    map.Set({2, 2}, '5');
    map.Set({2, 20}, '9');  // beyond the 20 cells looked at
    map.Set({3, 2}, '7');   // beside the column
    map.Set({2, -1}, '4');  // above it
    EXPECT_EQ(MathGenerator::GetEquationParams(column, map),
              (std::vector<Param>{{2, '5'}, {19, '1'}}));
}

TEST_F(MathGeneratorTest, UpdateSymbolMapWritesEveryCharacterAndReplaces) {
    EquationDef row;
    row.position = {0, 2};
    SymbolMap map;
    // This cell lies under index 2 of the string below, so '4' must replace '9' and the size must
    // be 6, one entry per character, not 7.
    map.Set({2, 2}, '9');
    MathGenerator::UpdateSymbolMap(map, row, "8+4=12");
    EXPECT_EQ(map.Size(), 6u);
    EXPECT_EQ(map.Get({2, 2}), '4');
    EXPECT_EQ(map.Get({5, 2}), '2');
}

TEST_F(MathGeneratorTest, ComputeMathGivesIntegersAndThrowsOnAnythingElse) {
    EXPECT_EQ(MathGenerator::ComputeMath("3+4"), 7);
    EXPECT_EQ(MathGenerator::ComputeMath("2+3*4"), 14);
    EXPECT_EQ(MathGenerator::ComputeMath("1+1-9"), -7);
    EXPECT_EQ(MathGenerator::ComputeMath("0"), 0);
    // These cover a fraction, malformed and empty text, a comparison instead of a number, division
    // by zero, and overflow: 2147483648 is one more than a 32-bit signed integer holds, and
    // 99999*99999 is 9999800001.
    for (const char* bad : {"7/2", "1+", "", "1=1", "5/0", "2147483648", "99999*99999"}) {
        EXPECT_THROW(MathGenerator::ComputeMath(bad), std::logic_error) << bad;
    }
}

TEST_F(MathGeneratorTest, FixedPuzzleLevelsReturnEachOfTheirPuzzles) {
    for (const char* id : {"+#", "+#+"}) {
        SCOPED_TRACE(id);
        const LevelDef& level = Level(id);
        const PuzzleList puzzles = level.PreGeneratedMathStrings();
        std::set<EquationStrings> seen;
        for (int i = 0; i < 3000; ++i) {
            const EquationStrings strings = MathGenerator::GetMathStrings(level);
            // Membership is asserted on each draw, so the equal sizes at the end can only mean
            // that the whole list was seen. That count also requires the level's puzzles to be
            // distinct.
            ASSERT_NE(std::find(puzzles.begin(), puzzles.end(), strings), puzzles.end());
            seen.insert(strings);
        }
        EXPECT_EQ(seen.size(), puzzles.size());
    }
}

// A level whose two equations lie on the same cells with different operators can never be
// generated.
class UnsatisfiableLevel : public LevelDef {
public:
    // Both equations start at the same cell and run the same way. The addition puts '+' at index
    // 1, a character the multiplication cannot supply, so no pair of strings agrees.
    explicit UnsatisfiableLevel(bool withFixedPuzzle) : withFixedPuzzle_(withFixedPuzzle) {
        levelId = "impossible";
        AddEquation(*this, {0, 0}, Orientation::HORIZONTAL,
                    std::make_unique<AddSingleDigitsMathDef>());
        AddEquation(*this, {0, 0}, Orientation::HORIZONTAL, std::make_unique<Multiply2MathDef>(4));
    }
    PuzzleList GetPreGeneratedMathStrings() const override {
        // An empty list marks the level as one to be generated.
        if (!withFixedPuzzle_) {
            return {};
        }
        // One puzzle with a string per equation. The addition template could never yield "2*2=4",
        // so getting this back proves that generation was bypassed.
        return {{"2*2=4", "2*2=4"}};
    }

private:
    bool withFixedPuzzle_;
};

TEST_F(MathGeneratorTest, UnsatisfiableLayoutFailsLoudlyNamingTheLevel) {
    std::vector<std::string> errors;
    // The sink captures the local vector by reference, so the previous sink has to be put back
    // before this test returns; otherwise later log lines would reach a destroyed object.
    auto previous = platform::SetLogSink([&](platform::LogLevel level, std::string_view line) {
        if (level == platform::LogLevel::Error) {
            errors.emplace_back(line);
        }
    });
    const UnsatisfiableLevel level(false);
    try {
        MathGenerator::GenerateMathStrings(level, 50);
        // Reached only when nothing was thrown. An exception of a type other than runtime_error
        // would leave the test here without restoring the sink.
        ADD_FAILURE() << "expected an error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("\"impossible\" could not be generated in 50"),
                  std::string::npos)
            << error.what();
    }
    platform::SetLogSink(std::move(previous));
    // Exactly one error line is expected for the whole failure, not one for each of the 50
    // attempts.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"impossible\""), std::string::npos);
}

TEST_F(MathGeneratorTest, FixedPuzzlesNeverReachTheGenerator) {
    const UnsatisfiableLevel level(true);
    EXPECT_EQ(MathGenerator::GetMathStrings(level), (EquationStrings{"2*2=4", "2*2=4"}));
}

// A level with no equations is a valid input with an empty answer, not a generation failure, so
// nothing may be thrown.
TEST_F(MathGeneratorTest, LevelWithoutEquationsGivesNoStrings) {
    const LevelDef empty;
    EXPECT_TRUE(MathGenerator::GetMathStrings(empty).empty());
}

}  // namespace
}  // namespace sumcross
