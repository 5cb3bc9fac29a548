// The statistics: solve lines, the bounded and mended history, the streak rules, what the
// screen shows, and the share line.
#include "game/PlayStats.h"

#include "../LogCapture.h"
#include "ProgressFixture.h"
#include "game/ShareText.h"
#include "game/StatsSummary.h"
#include "game/UserData.h"
#include "platform/store/PlayerPrefs.h"

using namespace sumcross;

namespace {

class PlayStatsTest : public testsupport::ProgressFixture {};

// The text must be a valid date, since the optional is dereferenced without a check.
CivilDate Day(const char* text) {
    return *ParseCivilDate(text);
}

// Times are whole tenths of a second, so 1512 means 151.2 seconds. The level stays empty because
// only solves in "level" mode name one.
SolveRecord Daily(const char* date, int64_t tenths, int32_t hints = 0) {
    return {
        .mode = "daily", .level = "", .date = date, .tenths = tenths, .moves = 12, .hints = hints};
}

}  // namespace

// Pins the stored text itself and not just a round trip: the key order, exactly one decimal even
// for 3600.0, and a "level" key that appears only in level mode. A change to the format would fail
// here even if the new reader and writer still agreed with each other.
TEST(SolveRecordTest, LinesReadBackExactlyAsWritten) {
    const struct {
        SolveRecord record;
        const char* line;
    } cases[] = {
        {Daily("2026-12-25", 1512, 0),
         R"({"mode":"daily","date":"2026-12-25","seconds":151.2,"moves":12,"hints":0})"},
        {{.mode = "level", .level = "+ +1", .date = "2026-01-02", .tenths = 7, .moves = 5},
         R"({"mode":"level","level":"+ +1","date":"2026-01-02","seconds":0.7,"moves":5,"hints":0})"},
        {{.mode = "endless:hard",
          .level = "",
          .date = "2027-03-01",
          .tenths = 36000,
          .moves = 40,
          .hints = 2},
         R"({"mode":"endless:hard","date":"2027-03-01","seconds":3600.0,"moves":40,"hints":2})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.record.ToJson(), c.line);
        std::string why;
        const std::optional<SolveRecord> back = SolveRecord::FromJson(c.line, &why);
        // Stops the test before the dereference below when the line was refused, and prints the
        // reason the parser gave.
        ASSERT_TRUE(back.has_value()) << c.line << ": " << why;
        EXPECT_EQ(*back, c.record) << c.line;
    }
}

// After the two lines that are not JSON objects, each line spoils a single field: an unknown mode
// or difficulty, a level solve without its level, an impossible date, a number out of range or a
// number given as a string. A refusal thus points to the check for that field.
TEST(SolveRecordTest, DamagedOrTamperedLinesAreRefusedWithAReason) {
    const char* lines[] = {
        "not json",
        "[1,2]",
        R"({"mode":"weekly","date":"2026-12-25","seconds":1,"moves":1,"hints":0})",
        R"({"mode":"endless:legendary","date":"2026-12-25","seconds":1,"moves":1,"hints":0})",
        R"({"mode":"level","date":"2026-12-25","seconds":1,"moves":1,"hints":0})",
        R"({"mode":"daily","date":"2026-02-30","seconds":1,"moves":1,"hints":0})",
        R"({"mode":"daily","date":"2026-12-25","seconds":-4,"moves":1,"hints":0})",
        R"({"mode":"daily","date":"2026-12-25","seconds":1e300,"moves":1,"hints":0})",
        R"({"mode":"daily","date":"2026-12-25","seconds":1,"moves":-1,"hints":0})",
        R"({"mode":"daily","date":"2026-12-25","seconds":1,"moves":1,"hints":99999999})",
        R"({"mode":"daily","date":"2026-12-25","seconds":"1","moves":1,"hints":0})",
    };
    for (const char* line : lines) {
        std::string why;
        EXPECT_FALSE(SolveRecord::FromJson(line, &why).has_value()) << line;
        // The reason must be filled in on each refusal, not just the empty result.
        EXPECT_FALSE(why.empty()) << line;
    }
}

TEST(DailyStreakTest, ConsecutiveDaysCountAndAGapStartsAgain) {
    const struct {
        std::vector<const char*> solved;
        int32_t streak;
        int32_t best;
    } cases[] = {
        {{"2026-12-25"}, 1, 1},
        {{"2026-12-25", "2026-12-26"}, 2, 2},
        {{"2026-12-25", "2026-12-26", "2026-12-28"}, 1, 2},
        {{"2026-12-25", "2026-12-25"}, 1, 1},                // the same day again
        {{"2026-12-31", "2027-01-01", "2027-01-02"}, 3, 3},  // over a year's end
        {{"2024-02-28", "2024-02-29", "2024-03-01"}, 3, 3},  // a leap day
        {{"2026-12-26", "2026-12-25"}, 1, 1},                // an earlier day changes nothing
    };
    for (const auto& c : cases) {
        DailyStreak streak;
        for (const char* day : c.solved) {
            // After returns the new streak and leaves the old one as it was, so the result has to
            // be assigned. For the 25th, 26th and 28th the streak runs 1, 2, 1 while the best
            // stays at 2.
            streak = streak.After(Day(day));
        }
        EXPECT_EQ(streak.streak, c.streak) << c.solved.back();
        EXPECT_EQ(streak.best, c.best) << c.solved.back();
        EXPECT_EQ(DailyStreak::FromJson(streak.ToJson()), streak) << streak.ToJson();
    }
    // On answers for a given day without recording a solve: the count holds through the day after
    // the last solve and drops to zero the day after that.
    const DailyStreak two = DailyStreak{}.After(Day("2026-12-25")).After(Day("2026-12-26"));
    EXPECT_EQ(two.On(Day("2026-12-26")), 2);
    EXPECT_EQ(two.On(Day("2026-12-27")), 2) << "today's board may still be solved";
    EXPECT_EQ(two.On(Day("2026-12-28")), 0) << "a whole day passed unsolved";
}

TEST_F(PlayStatsTest, SolvesAreStoredDurablyWithTotalsAndStreak) {
    PlayStats::Record(Daily("2026-12-25", 1512));
    PlayStats::Record({.mode = "level", .level = "+1", .date = "2026-12-25", .tenths = 95});
    PlayStats::Record(Daily("2026-12-26", 900, 1));
    // Closes the store and opens it again on the same directory, so what follows is read from what
    // was kept and not from the open session.
    Reopen();
    const PlayStats::Snapshot stats = PlayStats::Load();
    ASSERT_EQ(stats.solves.size(), 3u);
    EXPECT_EQ(stats.solves[1].level, "+1");
    EXPECT_EQ(stats.streak.streak, 2);
    // Each family holds its number of solves and its lowest time, here 900 out of 1512 and 900.
    EXPECT_EQ(stats.totals.families.at("daily"), (FamilyTotals{2, 900}));
    EXPECT_EQ(stats.totals.families.at("level"), (FamilyTotals{1, 95}));
    EXPECT_TRUE(stats.warnings.empty());
    // Recording a level solve touches the statistics alone; wins, saves and the current level must
    // not appear as a side effect.
    for (const auto& key : {"currentLevel", "level.+1.wins", "level.+1.save"}) {
        EXPECT_FALSE(platform::PlayerPrefs::HasKey(key)) << key;
    }
}

TEST_F(PlayStatsTest, TheHistoryIsBoundedWhileTheTotalsCountEverySolve) {
    // A history two short of full, as a long-time player's store holds it.
    std::vector<SolveRecord> stored;
    SolveTotals totals;
    // Adding 2 on the left avoids the unsigned wrap that subtracting from a small limit could
    // cause. The times run from 1 upwards, so a record's tenths tell its place in the history.
    for (size_t i = 0; i + 2 < SolveHistory::MAX_SOLVES; ++i) {
        stored.push_back({.mode = "endless:easy",
                          .level = "",
                          .date = "2026-12-25",
                          .tenths = static_cast<int64_t>(i + 1)});
        totals = totals.With(stored.back());
    }
    // Both keys are written directly, without Record, so the totals have to be built alongside the
    // history for the two to agree.
    platform::PlayerPrefs::SetString(UserData::SOLVES_KEY, SolveHistory::Format(stored));
    platform::PlayerPrefs::SetString(UserData::TOTALS_KEY, totals.ToJson());
    // Two of the seven solves fill the history and the other five each push out the oldest record.
    // Times 1 to 5 go, which leaves 6 at the front.
    for (int i = 0; i < 7; ++i) {
        PlayStats::Record(Daily("2026-12-26", 5000 + i));
    }
    const PlayStats::Snapshot stats = PlayStats::Load();
    ASSERT_EQ(stats.solves.size(), SolveHistory::MAX_SOLVES);
    EXPECT_EQ(stats.solves.front().tenths, 6) << "the oldest five went";
    EXPECT_EQ(stats.solves.back().tenths, 5006);
    EXPECT_EQ(stats.totals.families.at("endless").solves,
              static_cast<int32_t>(SolveHistory::MAX_SOLVES - 2))
        << "the totals keep the solves the history dropped";
    // The record with this best time has already left the history, so the value can only come from
    // the stored totals.
    EXPECT_EQ(stats.totals.families.at("endless").bestTenths, 1);
    EXPECT_EQ(stats.totals.families.at("daily").solves, 7);
}

// Load repairs as well as reads: it moves unreadable lines to their own key, rewrites the history
// with the good ones, and rebuilds totals and streak from those when their stored text is refused.
TEST_F(PlayStatsTest, ADamagedHistoryIsSetAsideWithAWarningKeepingWhatReads) {
    const std::string good1 = Daily("2026-12-24", 300).ToJson();
    const std::string good2 = Daily("2026-12-25", 400).ToJson();
    const std::string bad = R"({"mode":"daily","date":"2026-12-25","seconds":-1,"moves":1})";
    // The hex escape ends before the "g", which is no hex digit, so the line holds byte 1 followed
    // by "garbage".
    platform::PlayerPrefs::SetString(UserData::SOLVES_KEY,
                                     good1 + "\n" + bad + "\n\x01garbage\n" + good2 + "\n");
    platform::PlayerPrefs::SetString(UserData::TOTALS_KEY, "{\"daily\":{\"solves\":-3}}");
    platform::PlayerPrefs::SetString(UserData::STREAK_KEY, "{\"streak\":9}");
    // Must exist before Load runs, since the warnings checked below are logged during that call.
    testsupport::LogCapture log;
    const PlayStats::Snapshot stats = PlayStats::Load();
    ASSERT_EQ(stats.solves.size(), 2u);
    EXPECT_EQ(stats.totals.families.at("daily").solves, 2) << "counted from what reads";
    EXPECT_EQ(stats.streak.streak, 2) << "counted from the daily solves";
    EXPECT_TRUE(log.ContainsSubstring("2 unreadable lines; they are set aside"));
    EXPECT_TRUE(log.ContainsSubstring("solve totals cannot be read"));
    EXPECT_TRUE(log.ContainsSubstring("daily streak cannot be read"));
    EXPECT_EQ(platform::PlayerPrefs::GetString(UserData::SOLVES_SET_ASIDE_KEY),
              bad + "\n\x01garbage\n");
    EXPECT_EQ(platform::PlayerPrefs::GetString(UserData::SOLVES_KEY), good1 + "\n" + good2 + "\n");

    // A later solve keeps the set-aside lines and adds to the mended history.
    platform::PlayerPrefs::SetString(
        UserData::SOLVES_KEY, platform::PlayerPrefs::GetString(UserData::SOLVES_KEY) + "{broken\n");
    // Record also mends a damaged history before adding to it. The newly broken line goes after
    // those already set aside and does not replace them.
    PlayStats::Record(Daily("2026-12-26", 500));
    EXPECT_EQ(platform::PlayerPrefs::GetString(UserData::SOLVES_SET_ASIDE_KEY),
              bad + "\n\x01garbage\n{broken\n");
    EXPECT_EQ(PlayStats::Load().solves.size(), 3u);
}

TEST(StatsSummaryTest, TheChartCountsSolvesPerDayOfTheLast30Days) {
    PlayStats::Snapshot stats;
    const struct {
        const char* date;
        int64_t tenths;
        const char* mode;
    } solves[] = {
        {"2026-11-25", 10, "daily"},  // 30 days before: off the chart
        {"2026-11-26", 20, "daily"},  // the first bar
        {"2026-12-20", 30, "endless:easy"}, {"2026-12-20", 50, "endless:easy"},
        {"2026-12-25", 70, "daily"},        {"2026-12-25", 90, "level"},
        {"2026-12-26", 80, "daily"},  // after today: off the chart
    };
    // Totals are built from the same records, so the families count solves that lie off the chart
    // too.
    for (const auto& s : solves) {
        SolveRecord record{.mode = s.mode, .level = "", .date = s.date, .tenths = s.tenths};
        if (record.mode == "level") {
            record.level = "+1";
        }
        stats.solves.push_back(record);
        stats.totals = stats.totals.With(record);
    }
    stats.streak = DailyStreak::FromRecords(stats.solves);
    const StatsSummary summary = StatsSummary::Of(stats, Day("2026-12-25"));
    std::array<int32_t, 30> expected{};
    // Bar 29 is today and bar 0 is 29 days earlier. 20 December is five days back and lands in bar
    // 24.
    expected[0] = 1;
    expected[24] = 2;
    expected[29] = 2;
    EXPECT_EQ(summary.perDay, expected);
    ASSERT_EQ(summary.families.size(), 3u);
    EXPECT_EQ(summary.families[1].family, "daily");
    // All four daily solves count, including the two outside the chart. With an even number the
    // median is the mean of the middle two: (20 + 70) / 2 = 45.
    EXPECT_EQ(summary.families[1].solves, 4);
    EXPECT_EQ(summary.families[1].bestTenths, 10);
    EXPECT_EQ(summary.families[1].medianTenths, 45);  // 10 20 70 80
    EXPECT_EQ(summary.families[2].medianTenths, 40);
    // Only daily solves in today's month are listed, so November and the endless solves of the
    // 20th are absent, while the 26th appears although it lies after today.
    EXPECT_EQ(summary.dailyDaysThisMonth, (std::vector<int32_t>{25, 26}));
}

// Tenths are cut off, not rounded: 599 is 59.9 seconds and reads 0:59. Hours appear only when
// needed, so 36095 gives 1:00:09, and the hint wording differs for none, one and several.
TEST(ShareTextTest, TheLineSaysTimeHintsAndStreakAndNothingOfTheBoard) {
    EXPECT_EQ(DailyShareText(Day("2026-12-25"), 1512, 0, 3),
              "Sumcross daily 2026-12-25 \u2713 2:31 \u00b7 no hints \u00b7 streak 3");
    EXPECT_EQ(DailyShareText(Day("2027-01-01"), 36095, 1, 1),
              "Sumcross daily 2027-01-01 \u2713 1:00:09 \u00b7 1 hint \u00b7 streak 1");
    EXPECT_EQ(DailyShareText(Day("2027-01-01"), 599, 4, 12),
              "Sumcross daily 2027-01-01 \u2713 0:59 \u00b7 4 hints \u00b7 streak 12");
}
