#pragma once
// The statistics as stored: the bounded history of solves (JSON lines, oldest first), the
// totals per family that outlive the history's bound, and the daily streak. Pure: reading and
// writing the store is PlayStats' job, so the read-only `stats` command parses the same way.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/SolveRecord.h"
#include "game/graded/CivilDate.h"

namespace sumcross {

/// What a stored history text holds: the records that read, and the lines that did not.
struct ParsedHistory {
    std::vector<SolveRecord> records;
    std::vector<std::string> damaged;
};

class SolveHistory {
public:
    /// The history keeps the last this many solves; the totals count every one.
    static constexpr size_t MAX_SOLVES = 1000;
    /// Longest stored history text read: MAX_SOLVES lines of the longest record, with room.
    static constexpr size_t MAX_TEXT = MAX_SOLVES * 512;

    static ParsedHistory Parse(std::string_view text);
    /// One line per record, each ended by '\n'.
    static std::string Format(const std::vector<SolveRecord>& records);
    /// `records` with `solve` appended, the oldest dropped beyond MAX_SOLVES.
    static std::vector<SolveRecord> Appended(std::vector<SolveRecord> records,
                                             const SolveRecord& solve);
};

/// Solves and best time of one family, over every solve ever stored.
struct FamilyTotals {
    int32_t solves = 0;
    std::optional<int64_t> bestTenths;
    bool operator==(const FamilyTotals&) const = default;
};

/// Totals by family ("level", "daily", "endless"), JSON {"daily":{"solves":3,"best":1512},...}.
struct SolveTotals {
    std::map<std::string, FamilyTotals, std::less<>> families;

    SolveTotals With(const SolveRecord& solve) const;
    std::string ToJson() const;
    static std::optional<SolveTotals> FromJson(std::string_view text);
    /// Totals no smaller than what `records` show (a damaged or trimmed store is mended from
    /// what still reads).
    SolveTotals AtLeast(const std::vector<SolveRecord>& records) const;
    bool operator==(const SolveTotals&) const = default;
};

/// Consecutive days with a daily board solved. JSON {"last":"2026-12-25","streak":3,"best":5}.
struct DailyStreak {
    std::optional<CivilDate> last;  ///< the latest day solved
    int32_t streak = 0;             ///< consecutive days up to `last`
    int32_t best = 0;

    /// After solving the board of `day`: the same day again changes nothing, the day after
    /// `last` adds one, any gap starts again at 1. An earlier day than `last` changes nothing.
    DailyStreak After(CivilDate day) const;
    /// The streak as it stands on `today`: 0 once a whole day has passed unsolved.
    int32_t On(CivilDate today) const;
    std::string ToJson() const;
    static std::optional<DailyStreak> FromJson(std::string_view text);
    /// The streak that the daily solves of `records` show (for a damaged stored streak).
    static DailyStreak FromRecords(const std::vector<SolveRecord>& records);
    bool operator==(const DailyStreak&) const = default;
};

}  // namespace sumcross
