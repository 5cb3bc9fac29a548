/*
 * Builds the figures of the statistics screen from a snapshot of the stored statistics and a given
 * day. Solve counts and best times come from the totals, medians and day counts from the history
 * of single solves, so the two can cover different numbers of solves. The result is a plain value
 * that holds no reference to the snapshot.
 */
#include "game/StatsSummary.h"

#include <algorithm>
#include <cstdio>

namespace sumcross {

// The tenth is cut off, not rounded: 1519 gives 151 seconds and "2:31", 37250 gives 3725 seconds
// and "1:02:05".
std::string FormatPlayTime(int64_t tenths) {
    const int64_t seconds = tenths / 10;
    char text[32];
    if (seconds >= 3600) {
        std::snprintf(
            text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
            static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    } else {
        std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60),
                      static_cast<long long>(seconds % 60));
    }
    return text;
}

StatsSummary StatsSummary::Of(const PlayStats::Snapshot& stats, CivilDate today) {
    StatsSummary summary;
    for (const char* family : {"level", "daily", "endless"}) {
        FamilySummary entry;
        entry.family = family;
        if (const auto it = stats.totals.families.find(family); it != stats.totals.families.end()) {
            entry.solves = it->second.solves;
            entry.bestTenths = it->second.bestTenths;
        }
        std::vector<int64_t> times;
        for (const SolveRecord& record : stats.solves) {
            if (record.Family() == family) {
                times.push_back(record.tenths);
            }
        }
        if (!times.empty()) {
            std::sort(times.begin(), times.end());
            const size_t mid = times.size() / 2;
            // An even count takes the mean of the middle two in whole tenths, rounded down: 1500
            // and 1513 give 1506.
            entry.medianTenths =
                times.size() % 2 == 1 ? times[mid] : (times[mid - 1] + times[mid]) / 2;
        }
        summary.families.push_back(entry);
    }
    summary.streak = stats.streak.On(today);
    summary.bestStreak = stats.streak.best;

    const int64_t todayNumber = DayNumber(today);
    for (const SolveRecord& record : stats.solves) {
        const std::optional<CivilDate> day = ParseCivilDate(record.date);
        // A record without a readable date is left out of the day figures, though its time still
        // counts in the median above.
        if (!day) {
            continue;
        }
        const int64_t ago = todayNumber - DayNumber(*day);
        // Today (0 days ago) lands in entry 29 and 29 days ago in entry 0; later dates give a
        // negative number and are skipped.
        if (ago >= 0 && ago < static_cast<int64_t>(CHART_DAYS)) {
            ++summary.perDay[CHART_DAYS - 1 - static_cast<size_t>(ago)];
        }
        if (record.mode == "daily" && day->year == today.year && day->month == today.month &&
            std::find(summary.dailyDaysThisMonth.begin(), summary.dailyDaysThisMonth.end(),
                      day->day) == summary.dailyDaysThisMonth.end()) {
            summary.dailyDaysThisMonth.push_back(day->day);
        }
    }
    std::sort(summary.dailyDaysThisMonth.begin(), summary.dailyDaysThisMonth.end());
    return summary;
}

}  // namespace sumcross
