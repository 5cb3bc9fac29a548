#pragma once
// The statistics in the store, through UserData: every solve (level, daily, endless) recorded
// durably as it is won, the history bounded, the totals and the daily streak beside it. A
// damaged or hand-edited history is set aside under its own key with a warning, keeping what
// still reads; damaged totals or streak are rebuilt from the history. Main thread only.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/SolveHistory.h"

namespace sumcross {

class PlayStats {
public:
    struct Snapshot {
        std::vector<SolveRecord> solves;  ///< oldest first
        SolveTotals totals;
        DailyStreak streak;
        /// The history lines that did not read (what Load sets aside).
        std::vector<std::string> damaged;
        /// One line per damaged part, for the log or a command's stderr.
        std::vector<std::string> warnings;
    };

    /// Reads the statistics from any store: `get` answers a key's text ("" when absent).
    static Snapshot Read(const std::function<std::string(std::string_view)>& get);
    /// Reads them from the game's store; damaged history lines are set aside (appended under
    /// UserData::SOLVES_SET_ASIDE_KEY) and the rest stored again, each damage logged once.
    static Snapshot Load();
    /// Records one solve: history, totals and (for a daily board) the streak, and deletes the
    /// keys in `gone` (what the solved board kept), all in one transaction, durable on return.
    static void Record(const SolveRecord& solve, const std::vector<std::string>& gone = {});

    /// Most text kept set aside; older set-aside lines beyond it are dropped (logged).
    static constexpr size_t MAX_SET_ASIDE = 64 * 1024;
};

}  // namespace sumcross
