#pragma once
// The sumcross executable's commands and its help. main() looks the first argument up in
// `COMMANDS`; a new command is a new file with its run function and option table, declared here,
// and one entry in that table. `HelpText()` is written from the same tables, so the help never
// misses a command or an option.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"

namespace sumcross {

/// Arguments after the command's name. Output goes to stdout, errors to stderr.
using CommandArgs = std::vector<std::string>;

/// Exit status of a command line that could not be understood (bad argument, unknown id).
constexpr int EXIT_USAGE = 2;

/// A command of the executable: `sumcross NAME [arguments]`.
struct Command {
    std::string_view name;
    std::string_view positionals;  ///< how the help writes its positional arguments: "<levelId>"
    std::string_view summary;
    int (*run)(const CommandArgs& args);
    std::span<const OptionSpec> options;  ///< what it reads with ParseCommandLine
};

/// Every command, in the order the help lists them.
extern const std::span<const Command> COMMANDS;

/// `sumcross --help`: the usage, every command with its options, every option of the game.
std::string HelpText();

/// `levels`: the catalogue, one JSON object per line in catalogue order.
int RunLevelsCommand(const CommandArgs& args);

/// `puzzles <levelId> [--count N]`: N puzzles of the level, one JSON array of strings per line.
int RunPuzzlesCommand(const CommandArgs& args);
extern const std::span<const OptionSpec> PUZZLES_OPTIONS;

/// `prefs [--data-dir DIR]`: every stored preference, one JSON object per line, sorted by key.
/// Only looks: creates and changes nothing. 0 also for a missing or empty store, 1 when the store
/// cannot be read.
int RunPrefsCommand(const CommandArgs& args);
extern const std::span<const OptionSpec> PREFS_OPTIONS;

/// `generate --tier T --seed N [--count K]`: K graded boards of tier T, seeds N, N + 1, ..., one
/// JSON line each.
int RunGenerateCommand(const CommandArgs& args);
extern const std::span<const OptionSpec> GENERATE_OPTIONS;

/// `solve [BOARD...]`: for every board line (the arguments, else standard input), one line
/// {"solutions":n,"capped":bool,"rating":R,"tier":"..."}, or {"line":n,"error":"..."}. 1 when
/// any line was no board.
int RunSolveCommand(const CommandArgs& args);

/// `daily --date YYYY-MM-DD [--days N]`: the day's board (and the next days'), one JSON line
/// each.
int RunDailyCommand(const CommandArgs& args);
extern const std::span<const OptionSpec> DAILY_OPTIONS;

/// `stats [--data-dir DIR] [--today YYYY-MM-DD]`: one JSON line per stored solve, oldest first,
/// then {"streak":n,"bestStreak":m} (the streak as it stands on that day, today by default).
/// Opens the store read-only; damaged parts are named on stderr and the rest printed.
int RunStatsCommand(const CommandArgs& args);
extern const std::span<const OptionSpec> STATS_OPTIONS;

}  // namespace sumcross
