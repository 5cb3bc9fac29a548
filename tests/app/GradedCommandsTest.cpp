// The generate, solve and daily commands through the real binary.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "RunSumcross.h"
#include "game/graded/CivilDate.h"
#include "game/graded/DailyBoard.h"
#include "game/graded/GradedBoard.h"

namespace sumcross {
namespace {

using testsupport::ProcessRun;
using testsupport::RunShell;
using testsupport::RunSumcross;

// The daily boards of 30 days from a Monday, as the g++ build printed them when the generator
// last changed: the clang build and the browser build (web/tests/graded.test.mjs) must print
// the same bytes. Rewrite it with `sumcross daily --date 2026-12-21 --days 30` when the
// generator changes on purpose.
const char* const DAILY_FILE = SUMCROSS_TEST_DATA "/graded/daily-2026-12-21.jsonl";
// Compares boards byte for byte with a recorded file, made once by calls in this process and once
// by the binary, then feeds recorded boards back to the solve command. Line i of the file, counted
// from 0, is the board of this date plus i days. The date, the file and the --date argument in the
// first test therefore have to change together. The day number links the commands, since it also
// serves as the seed that makes generate repeat a daily board.
constexpr CivilDate FIRST_DAY{2026, 12, 21};

// A file that cannot be opened gives an empty list and no error, so callers check the size before
// they index into it.
std::vector<std::string> FileLines(const char* path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(GradedCommands, DailyBoardsOfThirtyDaysAreTheRecordedBytes) {
    const std::vector<std::string> recorded = FileLines(DAILY_FILE);
    ASSERT_EQ(recorded.size(), 30u) << DAILY_FILE;
    for (int32_t i = 0; i < 30; ++i) {
        // Stepping by day number carries over month and year ends: i = 11 is 2027-01-01.
        const CivilDate date = FromDayNumber(DayNumber(FIRST_DAY) + i);
        EXPECT_EQ(BoardJson(DailyBoard(date)), recorded[i]) << FormatCivilDate(date);
    }
    // The loop above has checked the board code itself, so a difference that shows up only here
    // comes from the command or its printing.
    const ProcessRun run = RunSumcross("daily --date 2026-12-21 --days 30");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.Lines(), recorded);
}

TEST(GradedCommands, GenerateCountsOnFromTheSeedAndSolveAnswersEveryLine) {
    // The recorded Sunday is the expert board of its day number.
    const std::vector<std::string> recorded = FileLines(DAILY_FILE);
    ASSERT_GE(recorded.size(), 7u);
    // Six days after the Monday, which is index 6 in the recorded lines.
    const uint64_t sunday = static_cast<uint64_t>(DayNumber(FIRST_DAY)) + 6;
    // Starts one seed early and asks for two boards, so the second line matches the recorded
    // Sunday only if the count moves the seed on by one.
    const ProcessRun generated =
        RunSumcross("generate --tier expert --seed " + std::to_string(sunday - 1) + " --count 2");
    ASSERT_EQ(generated.status, 0) << generated.output;
    ASSERT_EQ(generated.Lines().size(), 2u);
    EXPECT_EQ(generated.Lines()[1], recorded[6]);

    // Two boards around a line that is no board and one whose crossing disagrees.
    const std::string input = recorded[0] + "\n{\"tier\":\"easy\"}\n" +
                              "{\"equations\":[{\"position\":[0,0],\"orientation\":0,\"text\":"
                              "\"1+1=2\"},{\"position\":[0,0],\"orientation\":1,\"text\":"
                              "\"2+1=3\"}]}\n" +
                              "{\"equations\":[{\"position\":[0,0],\"orientation\":0,\"text\":"
                              "\"1+2+3=6\"}]}\n";
    // The boards can stand in single quotes because their JSON holds none, and the '%s' format
    // keeps printf from interpreting anything in them.
    const ProcessRun solved =
        RunShell("printf '%s' '" + input + "' | '" + SUMCROSS_BINARY + "' solve");
    // Two of the four lines are not boards, which makes the status 1 although the other two are
    // answered. Bad arguments give 2 instead, as the last test checks.
    EXPECT_EQ(solved.status, 1);
    const std::vector<std::string> lines = solved.Lines();
    ASSERT_EQ(lines.size(), 4u) << solved.output;
    const nlohmann::json first = nlohmann::json::parse(lines[0]);
    EXPECT_GE(first["solutions"].get<int>(), 1) << lines[0];
    // Solving has to arrive at the same rating that was stored when the board was generated.
    EXPECT_EQ(first["rating"], nlohmann::json::parse(recorded[0])["rating"]);
    EXPECT_EQ(first["tier"], "easy");
    EXPECT_EQ(lines[1], R"({"line":2,"error":"not a board: no \"equations\" array"})");
    // Both equations start in cell (0, 0): "1+1=2" puts '1' there and "2+1=3" wants '2'. The
    // message counts equations from 1, so the second one is blamed.
    EXPECT_NE(lines[2].find(R"("line":3,"error":"not a board: equation 2 puts '2' in cell (0, 0))"),
              std::string::npos)
        << lines[2];
    // This input carries only equations, so the rating and the tier in the answer come from
    // solving it.
    EXPECT_EQ(lines[3], R"({"solutions":12,"capped":false,"rating":4,"tier":"easy"})");
}

TEST(GradedCommands, RefuseWhatTheyCannotRead) {
    struct BadCase {
        const char* arguments;
        const char* message;
    };
    // "Hard" beside the accepted "hard" shows that tier names are case-sensitive. 2026 is not a
    // leap year, so its 29 February is refused, and 18446744073709551616 is one more than a 64-bit
    // seed can hold.
    const BadCase cases[] = {
        {"generate --seed 1", "missing --tier"},
        {"generate --tier hard", "missing --seed"},
        {"generate --tier brutal --seed 1", "unknown tier \"brutal\""},
        {"generate --tier Hard --seed 1", "unknown tier \"Hard\""},
        {"generate --tier hard --seed -1", "bad seed \"-1\""},
        {"generate --tier hard --seed 18446744073709551616", "bad seed"},
        {"generate --tier hard --seed 1 --count x", "bad count \"x\""},
        {"generate --tier hard --seed 1 extra", "unexpected argument \"extra\""},
        {"daily", "missing --date"},
        {"daily --date 2026-02-29", "bad date \"2026-02-29\""},
        {"daily --date 26-01-01", "bad date"},
        {"daily --date 2026-01-01 --days -2", "bad number of days"},
        {"solve --cap 3", "unknown option \"--cap\""},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ProcessRun run = RunSumcross(c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}

}  // namespace
}  // namespace sumcross
