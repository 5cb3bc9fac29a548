/*
 * Checks calendar dates as text, as day numbers counted from 1970-01-01 and as weekdays counted
 * from Monday. Known dates anchor the conversions, then a sweep over consecutive days shows that
 * they undo one another. The daily board builds on both numbers: its tier follows the weekday and
 * its seed is the day number.
 */
#include "game/graded/CivilDate.h"

#include <gtest/gtest.h>

#include "game/graded/DailyBoard.h"

namespace sumcross {
namespace {

TEST(CivilDate, ParsesRealDaysOnlyAndWritesThemBack) {
    struct Case {
        const char* text;
        bool valid;
    };
    // Century years are leap years only when 400 divides them, hence 2000 but not 1900. Field
    // widths are exact, and "+026" is refused although a number parser could read it.
    const Case cases[] = {
        {"1970-01-01", true},   {"2024-02-29", true},  {"2000-02-29", true},  {"1900-02-29", false},
        {"2023-02-29", false},  {"2026-04-31", false}, {"2026-13-01", false}, {"2026-00-10", false},
        {"2026-01-00", false},  {"0000-01-01", false}, {"2026-1-01", false},  {"2026/01/01", false},
        {"2026-01-01x", false}, {"", false},           {"+026-01-01", false}, {"9999-12-31", true},
    };
    for (const Case& c : cases) {
        const std::optional<CivilDate> date = ParseCivilDate(c.text);
        EXPECT_EQ(date.has_value(), c.valid) << c.text;
        if (date) {
            EXPECT_EQ(FormatCivilDate(*date), c.text);
        }
    }
}

TEST(CivilDate, DayNumbersAndWeekdaysOfKnownDays) {
    struct Case {
        CivilDate date;
        int64_t dayNumber;
        int32_t weekday;  // 0 Monday
    };
    // Weekdays before 1970 need a remainder that is not negative: -135140 + 3 leaves -2 in C++,
    // which stands for weekday 5.
    const Case cases[] = {
        {{1970, 1, 1}, 0, 3},       {{1969, 12, 31}, -1, 2},    {{2000, 3, 1}, 11017, 2},
        {{2026, 12, 25}, 20812, 4}, {{1600, 1, 1}, -135140, 5}, {{2024, 2, 29}, 19782, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(FormatCivilDate(c.date));
        EXPECT_EQ(DayNumber(c.date), c.dayNumber);
        EXPECT_EQ(Weekday(c.date), c.weekday);
        EXPECT_EQ(FromDayNumber(c.dayNumber), c.date);
    }
}

TEST(CivilDate, EveryDayOfFourCenturiesRoundTrips) {
    // 1900-03-01 to 2300-02-28 and a stretch before 1970: consecutive days, weekdays in turn.
    CivilDate previous = FromDayNumber(-30000);
    for (int64_t day = -29999; day < 120000; ++day) {
        const CivilDate date = FromDayNumber(day);
        // Asserted, not expected, so that one wrong day ends the sweep instead of flooding the
        // output.
        ASSERT_EQ(DayNumber(date), day) << FormatCivilDate(date);
        ASSERT_EQ(ParseCivilDate(FormatCivilDate(date)), date);
        ASSERT_EQ(Weekday(date), (Weekday(previous) + 1) % 7) << FormatCivilDate(date);
        previous = date;
    }
}

TEST(DailyBoard, TierFollowsTheWeekdayFromAnEasyMondayToAnExpertSunday) {
    // 2026-12-21 is a Monday.
    const Tier expected[] = {Tier::Easy, Tier::Easy, Tier::Medium, Tier::Medium,
                             Tier::Hard, Tier::Hard, Tier::Expert};
    for (int32_t i = 0; i < 7; ++i) {
        const CivilDate date{2026, 12, 21 + i};
        EXPECT_EQ(Weekday(date), i);
        EXPECT_EQ(DailyTier(date), expected[i]) << FormatCivilDate(date);
        EXPECT_EQ(DailySeed(date), static_cast<uint64_t>(DayNumber(date)));
    }
}

}  // namespace
}  // namespace sumcross
