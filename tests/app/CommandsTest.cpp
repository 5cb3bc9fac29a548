// The inspection commands, end to end: runs the built game binary.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "../RunSumcross.h"
#include "game/LevelDef.h"
#include "game/LevelsData.h"
#include "platform/eval/ExpressionEvaluator.h"

namespace sumcross {
namespace {

using testsupport::ProcessRun;

// Runs the game binary through the shell and judges it by exit status and printed text, with
// standard error joined in. The levels output is compared with the LevelsData linked into this
// test, and the puzzles output is parsed and each equation evaluated here. Arguments are shell
// text, so level ids stay in single quotes: the bar in '-|-' would otherwise start a pipe.
ProcessRun Sumcross(const std::string& arguments) {
    return testsupport::RunSumcross(arguments);
}

TEST(Commands, LevelsPrintsTheCatalogueOneObjectPerLine) {
    const ProcessRun run = Sumcross("levels");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<std::string> lines = run.Lines();
    const auto& levels = LevelsData::GetAllLevels();
    // Must stop the test on a mismatch, since the fixed indices and the loop below read lines and
    // levels side by side.
    ASSERT_EQ(lines.size(), levels.size());
    // Compared as raw text, which also pins key order and spacing that a parsed comparison would
    // miss.
    EXPECT_EQ(lines[0],
              R"({"levelId":"+1","name":"Addition basics 1","winsRequired":1,"equations":)"
              R"([{"position":[0,0],"orientation":0,"templates":["a+b=x"]}],"nextLevels":["+2"]})");
    // rfind with position 0 matches only at the start of the line, so this is a prefix check.
    EXPECT_EQ(lines[28].rfind(R"({"levelId":"×1","name":"Multiply basics 1")", 0), 0u) << lines[28];
    for (size_t i = 0; i < lines.size(); ++i) {
        const nlohmann::json line = nlohmann::json::parse(lines[i]);
        const LevelDef& level = *levels[i];
        EXPECT_EQ(line["levelId"], level.levelId);
        EXPECT_EQ(line["equations"].size(), level.equations.size());
        // Absent successors count as zero. A JSON null also has size 0, so this comparison cannot
        // tell null from []; the check of index 14 below does.
        const size_t next = level.nextLevels ? level.nextLevels->size() : 0;
        EXPECT_EQ(line["nextLevels"].size(), next) << level.levelId;
    }
    // Indices 12, 14 and 25 follow catalogue order, so a level inserted ahead of them shifts what
    // these checks read.
    const nlohmann::json cross = nlohmann::json::parse(lines[12]);
    EXPECT_EQ(cross["equations"][1]["position"], nlohmann::json::array({2, 0}));
    EXPECT_EQ(cross["equations"][1]["orientation"], 1);
    EXPECT_EQ(nlohmann::json::parse(lines[14])["nextLevels"], nlohmann::json::array());
    EXPECT_EQ(nlohmann::json::parse(lines[25])["equations"][0]["templates"],
              nlohmann::json::array({"x-a+b=c", "x-a=b+c"}));
}

TEST(Commands, PuzzlesPrintsTrueEquationStrings) {
    struct PuzzleCase {
        const char* arguments;
        size_t lines;
        size_t strings;
    };
    // lines is the number of puzzles printed and strings the equations in each: '-|-' with --count
    // 5 gives five arrays of two. Without --count one puzzle is printed, and --count may stand
    // before or after the level id.
    const PuzzleCase cases[] = {
        {"puzzles '+1'", 1, 1},
        {"puzzles '-|-' --count 5", 5, 2},
        {"puzzles '÷3' --count 3", 3, 1},
        {"puzzles '+#+' --count 2", 2, 8},
        {"puzzles '+1' --count 0", 0, 0},
        {"puzzles '+1' --count=3", 3, 1},
        {"puzzles --count 2 '-|-'", 2, 2},
    };
    for (const PuzzleCase& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ProcessRun run = Sumcross(c.arguments);
        ASSERT_EQ(run.status, 0) << run.output;
        const std::vector<std::string> lines = run.Lines();
        // A stray diagnostic would add a line and fail here; for --count 0 even a blank line
        // would.
        ASSERT_EQ(lines.size(), c.lines) << run.output;
        for (const std::string& line : lines) {
            const nlohmann::json strings = nlohmann::json::parse(line);
            ASSERT_EQ(strings.size(), c.strings) << line;
            for (const auto& math : strings) {
                EXPECT_TRUE(
                    platform::ExpressionEvaluator::Evaluate(math.get<std::string>()).IsTrue())
                    << line;
            }
        }
    }
}

TEST(Commands, BadCommandLinesExitTwoWithAClearMessage) {
    struct BadCase {
        const char* arguments;
        const char* message;
    };
    // 'x1' is spelt with the letter x, unlike the catalogue's ×1. A separate --count takes the
    // next argument even if it starts with a dash, so -1 is a bad count and not an unknown option.
    // With --count given twice, a valid first value does not hide the bad second one.
    const BadCase cases[] = {
        {"puzzles '+11'", "unknown level id \"+11\""},
        {"puzzles 'x1'", "unknown level id \"x1\""},
        {"puzzles", "missing level id"},
        {"puzzles '+1' --count", "--count needs a value"},
        {"puzzles '+1' --count=", "--count needs a value"},
        {"puzzles --count 3", "missing level id"},
        {"puzzles --count=3", "missing level id"},
        {"puzzles '+1' '+2'", "unexpected argument \"+2\""},
        {"puzzles '+1' --count=3 --count=x", "bad count \"x\""},
        {"puzzles '+1' --count x", "bad count \"x\""},
        {"puzzles '+1' --count -1", "bad count \"-1\""},
        {"puzzles '+1' --count 3x", "bad count \"3x\""},
        {"puzzles '+1' --count 99999999999", "bad count \"99999999999\""},
        {"puzzles '+1' --count ''", "--count needs a value"},
        {"puzzles '+1' --verbose", "unknown option \"--verbose\""},
        {"levels --count=3", "unknown option \"--count\""},
        {"levels extra", "unexpected argument \"extra\""},
        {"frobnicate", "unknown command \"frobnicate\""},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ProcessRun run = Sumcross(c.arguments);
        // Status 2 sets a refused command line apart from success and from a crash, which would
        // not read as 2. The check does not stop the case, so the message is still compared.
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}

TEST(Commands, HelpDescribesBothCommands) {
    const ProcessRun run = Sumcross("--help");
    ASSERT_EQ(run.status, 0);
    EXPECT_NE(run.output.find("levels"), std::string::npos) << run.output;
    // The brackets show --count as optional, in line with the case above where puzzles '+1' alone
    // prints one line.
    EXPECT_NE(run.output.find("puzzles <levelId> [--count N]"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace sumcross
