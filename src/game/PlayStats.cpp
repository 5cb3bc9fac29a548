/*
 * Turns the stored history, totals and streak into one checked snapshot, and writes a new solve
 * back over all three. Read only reports damage and stores nothing, so it works on any source of
 * texts. Load runs Read on the game's store and moves damaged history out of the way. Record
 * builds on Load, so a new solve goes on top of mended values.
 */
#include "game/PlayStats.h"

#include "game/UserData.h"
#include "platform/core/Log.h"

namespace sumcross {

PlayStats::Snapshot PlayStats::Read(const std::function<std::string(std::string_view)>& get) {
    Snapshot snapshot;
    const std::string history = get(UserData::SOLVES_KEY);
    // Oversized text is not parsed at all: the whole of it becomes one damaged entry and the
    // snapshot has no solves, so totals and streak can lean only on their own texts.
    if (history.size() > SolveHistory::MAX_TEXT) {
        snapshot.damaged.push_back(history);
        snapshot.warnings.push_back("The stored solve history is " +
                                    std::to_string(history.size()) +
                                    " bytes, more than a full history; it is set aside");
    } else {
        ParsedHistory parsed = SolveHistory::Parse(history);
        snapshot.solves = std::move(parsed.records);
        snapshot.damaged = std::move(parsed.damaged);
        if (!snapshot.damaged.empty()) {
            snapshot.warnings.push_back(
                "The stored solve history has " + std::to_string(snapshot.damaged.size()) +
                " unreadable lines; they are set aside under " + UserData::SOLVES_SET_ASIDE_KEY +
                " and the other " + std::to_string(snapshot.solves.size()) + " kept");
        }
    }

    // Absent totals are no damage: they start from zero without a warning and AtLeast then fills
    // them from the history.
    const std::string totals = get(UserData::TOTALS_KEY);
    const std::optional<SolveTotals> readTotals =
        totals.empty() ? std::optional<SolveTotals>(SolveTotals{}) : SolveTotals::FromJson(totals);
    if (!readTotals) {
        snapshot.warnings.push_back("The stored solve totals cannot be read (" +
                                    platform::QuoteForLog(totals.substr(0, 80)) +
                                    "); counting them from the history");
    }
    // Applied to readable totals too, so they never show less than the history proves: 2 stored
    // daily solves beside 5 in the history become 5.
    snapshot.totals = readTotals.value_or(SolveTotals{}).AtLeast(snapshot.solves);

    const std::string streak = get(UserData::STREAK_KEY);
    const std::optional<DailyStreak> readStreak =
        streak.empty() ? std::optional<DailyStreak>(DailyStreak::FromRecords(snapshot.solves))
                       : DailyStreak::FromJson(streak);
    if (readStreak) {
        snapshot.streak = *readStreak;
    } else {
        snapshot.warnings.push_back("The stored daily streak cannot be read (" +
                                    platform::QuoteForLog(streak.substr(0, 80)) +
                                    "); counting it from the history");
        snapshot.streak = DailyStreak::FromRecords(snapshot.solves);
    }
    return snapshot;
}

PlayStats::Snapshot PlayStats::Load() {
    Snapshot snapshot = Read([](std::string_view key) { return UserData::GetStatsText(key); });
    for (const std::string& warning : snapshot.warnings) {
        platform::LogWarning(warning);
    }
    // Rebuilt totals or a rebuilt streak are not stored here; they reach the store with the next
    // Record.
    if (!snapshot.damaged.empty()) {
        std::string aside = UserData::GetStatsText(UserData::SOLVES_SET_ASIDE_KEY);
        for (const std::string& line : snapshot.damaged) {
            aside += line;
            aside += '\n';
        }
        if (aside.size() > MAX_SET_ASIDE) {
            platform::LogWarning("Set-aside solve history passes " + std::to_string(MAX_SET_ASIDE) +
                                 " bytes; its oldest lines are dropped");
            aside.erase(0, aside.size() - MAX_SET_ASIDE);
        }
        const std::string kept = SolveHistory::Format(snapshot.solves);
        // Both keys go in one call, because the damaged lines leave the history in the same step
        // that puts them aside.
        UserData::SetStatsTexts(
            {{UserData::SOLVES_SET_ASIDE_KEY, aside}, {UserData::SOLVES_KEY, kept}});
        snapshot.damaged.clear();
    }
    return snapshot;
}

void PlayStats::Record(const SolveRecord& solve, const std::vector<std::string>& gone) {
    // Loading first matters: the history is rewritten below from parsed records only, so damaged
    // lines must already be set aside or they would be lost.
    const Snapshot before = Load();
    const std::string history = SolveHistory::Format(SolveHistory::Appended(before.solves, solve));
    const std::string totals = before.totals.With(solve).ToJson();
    DailyStreak streak = before.streak;
    if (solve.mode == "daily") {
        // A daily solve whose date does not parse still counts in history and totals but leaves
        // the streak as it was.
        if (const std::optional<CivilDate> day = ParseCivilDate(solve.date)) {
            streak = streak.After(*day);
        }
    }
    const std::string streakText = streak.ToJson();
    UserData::SetStatsTexts({{UserData::SOLVES_KEY, history},
                             {UserData::TOTALS_KEY, totals},
                             {UserData::STREAK_KEY, streakText}},
                            gone);
}

}  // namespace sumcross
