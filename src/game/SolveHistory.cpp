/*
 * Converts solves, totals and the daily streak to and from their stored texts, and holds the rules
 * by which each grows. The history is one JSON record per line, cut to the newest MAX_SOLVES.
 * Totals and streak are values: With, AtLeast and After return changed copies. Both can be counted
 * again by replaying records through With or After, which is how damaged or missing texts are made
 * good.
 */
#include "game/SolveHistory.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace sumcross {

ParsedHistory SolveHistory::Parse(std::string_view text) {
    ParsedHistory parsed;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // The last line may lack its newline; start then lands past the end of the text and the
        // loop stops.
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty()) {
            continue;
        }
        if (std::optional<SolveRecord> record = SolveRecord::FromJson(line, nullptr)) {
            parsed.records.push_back(std::move(*record));
        } else {
            parsed.damaged.emplace_back(line);
        }
    }
    // Cutting from the front keeps the newest solves, as records run oldest first. The surplus is
    // dropped, not reported as damaged.
    if (parsed.records.size() > MAX_SOLVES) {
        parsed.records.erase(parsed.records.begin(),
                             parsed.records.end() - static_cast<std::ptrdiff_t>(MAX_SOLVES));
    }
    return parsed;
}

std::string SolveHistory::Format(const std::vector<SolveRecord>& records) {
    std::string text;
    for (const SolveRecord& record : records) {
        text += record.ToJson();
        text += '\n';
    }
    return text;
}

std::vector<SolveRecord> SolveHistory::Appended(std::vector<SolveRecord> records,
                                                const SolveRecord& solve) {
    records.push_back(solve);
    if (records.size() > MAX_SOLVES) {
        records.erase(records.begin(), records.end() - static_cast<std::ptrdiff_t>(MAX_SOLVES));
    }
    return records;
}

// --- Totals -----------------------------------------------------------------------------------

SolveTotals SolveTotals::With(const SolveRecord& solve) const {
    SolveTotals next = *this;
    FamilyTotals& family = next.families[std::string(solve.Family())];
    // The count stops at MAX_COUNT, since FromJson refuses anything higher and would reject the
    // totals as a whole.
    if (family.solves < SolveRecord::MAX_COUNT) {
        ++family.solves;
    }
    if (!family.bestTenths || solve.tenths < *family.bestTenths) {
        family.bestTenths = solve.tenths;
    }
    return next;
}

std::string SolveTotals::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto& [name, family] : families) {
        nlohmann::ordered_json entry;
        entry["solves"] = family.solves;
        // A family without a best time omits the key, which FromJson reads back as no best; a 0
        // would be a time nobody could beat.
        if (family.bestTenths) {
            entry["best"] = *family.bestTenths;
        }
        json[name] = entry;
    }
    return json.dump();
}

std::optional<SolveTotals> SolveTotals::FromJson(std::string_view text) {
    // With exceptions turned off, malformed text gives a discarded value, so it ends as nullopt
    // like any other misfit.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        return std::nullopt;
    }
    SolveTotals totals;
    for (const auto& [name, entry] : json.items()) {
        // One unknown family or bad entry refuses the whole text; no partly read totals are
        // returned.
        if (name != "level" && name != "daily" && name != "endless") {
            return std::nullopt;
        }
        const auto solves = entry.find("solves");
        if (!entry.is_object() || solves == entry.end() || !solves->is_number_integer()) {
            return std::nullopt;
        }
        const int64_t count = solves->get<int64_t>();
        if (count < 0 || count > SolveRecord::MAX_COUNT) {
            return std::nullopt;
        }
        FamilyTotals family;
        family.solves = static_cast<int32_t>(count);
        if (const auto best = entry.find("best"); best != entry.end()) {
            if (!best->is_number_integer() || best->get<int64_t>() < 0 ||
                best->get<int64_t>() > SolveRecord::MAX_TENTHS) {
                return std::nullopt;
            }
            family.bestTenths = best->get<int64_t>();
        }
        totals.families[name] = family;
    }
    return totals;
}

SolveTotals SolveTotals::AtLeast(const std::vector<SolveRecord>& records) const {
    // Replaying the records through With gives the least the totals can be.
    SolveTotals shown;
    for (const SolveRecord& record : records) {
        shown = shown.With(record);
    }
    SolveTotals mended = *this;
    for (const auto& [name, family] : shown.families) {
        FamilyTotals& kept = mended.families[name];
        // The larger count is taken, not the sum, because the history's solves are normally in the
        // stored count already: 700 stored and 500 in the history stay 700.
        kept.solves = std::max(kept.solves, family.solves);
        if (!kept.bestTenths || (family.bestTenths && *family.bestTenths < *kept.bestTenths)) {
            kept.bestTenths = family.bestTenths;
        }
    }
    return mended;
}

// --- Streak -----------------------------------------------------------------------------------

DailyStreak DailyStreak::After(CivilDate day) const {
    DailyStreak next = *this;
    // A second solve on the same day, or one for an earlier day, changes nothing, so replaying a
    // day is harmless.
    if (last && DayNumber(day) <= DayNumber(*last)) {
        return next;
    }
    // With a last day of 24 December and a streak of 3, the 25th gives 4, while the 27th starts
    // again at 1; best keeps the highest value reached.
    next.streak = last && DayNumber(day) == DayNumber(*last) + 1 ? streak + 1 : 1;
    next.best = std::max(best, next.streak);
    next.last = day;
    return next;
}

int32_t DailyStreak::On(CivilDate today) const {
    // The streak survives the day after the last solve, since that day's board can still be won:
    // last solved on the 24th, it shows on the 25th and is 0 from the 26th.
    if (!last || DayNumber(today) > DayNumber(*last) + 1) {
        return 0;
    }
    return streak;
}

std::string DailyStreak::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    if (last) {
        json["last"] = FormatCivilDate(*last);
    }
    json["streak"] = streak;
    json["best"] = best;
    return json.dump();
}

std::optional<DailyStreak> DailyStreak::FromJson(std::string_view text) {
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        return std::nullopt;
    }
    DailyStreak streak;
    if (const auto last = json.find("last"); last != json.end()) {
        if (!last->is_string()) {
            return std::nullopt;
        }
        streak.last = ParseCivilDate(last->get<std::string>());
        if (!streak.last) {
            return std::nullopt;
        }
    }
    const auto current = json.find("streak");
    const auto best = json.find("best");
    if (current == json.end() || best == json.end() || !current->is_number_integer() ||
        !best->is_number_integer()) {
        return std::nullopt;
    }
    // Range checks run on 64 bits before the narrowing below. Count and date must also agree: a
    // streak of 3 without a last day is refused, and so is a last day with a streak of 0.
    const int64_t c = current->get<int64_t>();
    const int64_t b = best->get<int64_t>();
    // A streak longer than the days since 1970, or a best below it, was not written by us.
    if (c < 0 || b < c || b > 1000000 || (c > 0) != streak.last.has_value()) {
        return std::nullopt;
    }
    streak.streak = static_cast<int32_t>(c);
    streak.best = static_cast<int32_t>(b);
    return streak;
}

DailyStreak DailyStreak::FromRecords(const std::vector<SolveRecord>& records) {
    std::vector<CivilDate> days;
    for (const SolveRecord& record : records) {
        if (record.mode == "daily") {
            if (const std::optional<CivilDate> day = ParseCivilDate(record.date)) {
                days.push_back(*day);
            }
        }
    }
    // After ignores days before its last one, so order matters: days 3, 1, 2 taken unsorted would
    // give a streak of 1 instead of 3. Repeated days may stay in the list.
    std::sort(days.begin(), days.end(),
              [](CivilDate a, CivilDate b) { return DayNumber(a) < DayNumber(b); });
    DailyStreak streak;
    for (CivilDate day : days) {
        streak = streak.After(day);
    }
    return streak;
}

}  // namespace sumcross
