#pragma once
// The inspection commands of the sumcross executable, one source file each. main() looks the
// first argument up in its command table; a new command is a new file, a declaration here and
// one line in that table.

#include <string>
#include <vector>

namespace sumcross {

/// Arguments after the command's name. Output goes to stdout, errors to stderr.
using CommandArgs = std::vector<std::string>;

/// Exit status of a command line that could not be understood (bad argument, unknown id).
constexpr int EXIT_USAGE = 2;

/// `levels`: the catalogue, one JSON object per line in catalogue order.
int RunLevelsCommand(const CommandArgs& args);

/// `puzzles <levelId> [--count N]`: N puzzles of the level, one JSON array of strings per line.
int RunPuzzlesCommand(const CommandArgs& args);

/// `prefs [--data-dir DIR]`: every stored preference, one JSON object per line, sorted by key.
/// Only looks: creates and changes nothing. 0 also for a missing or empty store, 1 when the store
/// cannot be read.
int RunPrefsCommand(const CommandArgs& args);

/// `stats [--data-dir DIR] [--today YYYY-MM-DD]`: one JSON line per stored solve, oldest first,
/// then {"streak":n,"bestStreak":m} (the streak as it stands on that day, today by default).
/// Opens the store read-only; damaged parts are named on stderr and the rest printed.
int RunStatsCommand(const CommandArgs& args);

}  // namespace sumcross
