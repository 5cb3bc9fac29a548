#pragma once
// One won board as the statistics keep it, and its JSON line (the form `sumcross stats` prints
// and the history stores): {"mode":"daily","date":"2026-12-25","seconds":151.2,"moves":19,
// "hints":0}, with "level":"+1" after the mode of a level's solve.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sumcross {

struct SolveRecord {
    /// "level", "daily" or "endless:" + tier name.
    std::string mode;
    /// The level's id for mode "level"; empty otherwise.
    std::string level;
    /// The local date of the win ("YYYY-MM-DD"); for a daily board, the board's date.
    std::string date;
    /// Seconds of play in tenths, paused time excluded.
    int64_t tenths = 0;
    int32_t moves = 0;
    int32_t hints = 0;

    /// What the statistics group it under: "level", "daily" or "endless".
    std::string_view Family() const;
    std::string ToJson() const;
    /// The record of one line, or none with `why` set: not JSON, a field missing or of the
    /// wrong kind, an unknown mode, not a real date, or a figure out of range (what a damaged
    /// or hand-edited store holds).
    static std::optional<SolveRecord> FromJson(std::string_view line, std::string* why);

    /// Longest play a record may claim (tenths): thirty days.
    static constexpr int64_t MAX_TENTHS = 30LL * 24 * 3600 * 10;
    /// Most moves or hints a record may claim.
    static constexpr int32_t MAX_COUNT = 1000000;

    bool operator==(const SolveRecord&) const = default;
};

/// Seconds in tenths as JSON writes them: "151.2", "0.0".
std::string FormatTenths(int64_t tenths);

}  // namespace sumcross
