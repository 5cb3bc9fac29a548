/*
 * Holds the table of commands and writes the help from it. `COMMANDS` is a view of the table, and
 * `HelpText()` walks it, adding each command's options through `OptionsSynopsis` and the game's
 * own options from `GAME_OPTIONS`. A command's option span is therefore shared between its parser
 * and the help.
 */
#include "app/Commands.h"

#include "app/GameOptions.h"

namespace sumcross {

namespace {

// The option spans are defined in other source files and copied while this table is initialised,
// so they must already hold their values by then.
const Command TABLE[] = {
    {"levels", "", "Print the level catalogue, one JSON object per line.", RunLevelsCommand, {}},
    {"puzzles", "<levelId>",
     "Print N puzzles of a level (default 1), one JSON array of equation strings per line.",
     RunPuzzlesCommand, PUZZLES_OPTIONS},
    {"prefs", "", "Print every stored preference, one JSON object per line, sorted by key.",
     RunPrefsCommand, PREFS_OPTIONS},
    {"generate", "",
     "Print K graded boards of a tier (default 1), seeds N, N+1, ..., one JSON line each.",
     RunGenerateCommand, GENERATE_OPTIONS},
    {"solve",
     "[BOARD...]",
     "Count and rate boards given as JSON lines on standard input (or as arguments), one line "
     "each.",
     RunSolveCommand,
     {}},
    {"daily", "", "Print the board of a day (and of the days after it), one JSON line each.",
     RunDailyCommand, DAILY_OPTIONS},
    {"stats", "",
     "Print every stored solve, one JSON object per line, then the daily streak on the day.",
     RunStatsCommand, STATS_OPTIONS},
};

/// "[--count N]" for each option of a command.
std::string OptionsSynopsis(std::span<const OptionSpec> options) {
    // Each option brings its own leading space, so the result joins straight onto the command's
    // name and is empty without options: `generate` gives " [--tier T] [--seed N] [--count K]".
    std::string synopsis;
    for (const OptionSpec& option : options) {
        synopsis.append(" [").append(option.name);
        if (!option.valueName.empty()) {
            synopsis.append(" ").append(option.valueName);
        }
        synopsis.append("]");
    }
    return synopsis;
}

}  // namespace

const std::span<const Command> COMMANDS = TABLE;

std::string HelpText() {
    std::string help =
        "usage: sumcross [command] [arguments]\n       sumcross [options]\n\n"
        "With no command, starts the game.\n\nCommands:\n";
    for (const Command& command : COMMANDS) {
        help.append("  ").append(command.name);
        if (!command.positionals.empty()) {
            help.append(" ").append(command.positionals);
        }
        // The summary goes on a line of its own, indented by six spaces and not wrapped.
        help.append(OptionsSynopsis(command.options)).append("\n      ");
        help.append(command.summary).append("\n");
    }
    help.append("\nOptions of the game:\n").append(OptionsHelp(GAME_OPTIONS));
    return help;
}

}  // namespace sumcross
