#pragma once
// What the statistics screen shows, worked out from the stored statistics and today's date:
// per family the solves, best and median time, the daily streak, solves per day over the last
// 30 days, and the days of this month with the daily board solved.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/PlayStats.h"

namespace sumcross {

struct FamilySummary {
    std::string family;  ///< "level", "daily", "endless"
    int32_t solves = 0;
    std::optional<int64_t> bestTenths;
    /// Over the stored history (the last SolveHistory::MAX_SOLVES solves).
    std::optional<int64_t> medianTenths;
};

struct StatsSummary {
    static constexpr size_t CHART_DAYS = 30;

    std::vector<FamilySummary> families;  ///< level, daily, endless, in that order
    int32_t streak = 0;                   ///< as it stands today
    int32_t bestStreak = 0;
    /// Solves of any mode per day; the last entry is today, the first 29 days before.
    std::array<int32_t, CHART_DAYS> perDay{};
    /// Days (1 to 31) of today's month whose daily board is solved, ascending.
    std::vector<int32_t> dailyDaysThisMonth;

    static StatsSummary Of(const PlayStats::Snapshot& stats, CivilDate today);
};

/// "2:31" (minutes and seconds, rounded down), "1:02:05" from an hour on.
std::string FormatPlayTime(int64_t tenths);

}  // namespace sumcross
