// Sumcross: entry point. Dispatches the inspection commands, otherwise starts the game.
#include <cstdio>
#include <string>
#include <string_view>

#include "app/BuildInfo.h"
#include "app/Commands.h"
#include "app/GameOptions.h"
#include "app/RunGame.h"

namespace {

struct Command {
    const char* name;
    const char* arguments;  ///< Shown after the name in the help, e.g. "<levelId> [--count N]".
    const char* summary;
    int (*run)(const sumcross::CommandArgs& args);
};

const Command COMMANDS[] = {
    {"levels", "", "Print the level catalogue, one JSON object per line.",
     sumcross::RunLevelsCommand},
    {"puzzles", "<levelId> [--count N]",
     "Print N puzzles of a level (default 1), one JSON array of equation strings per line.",
     sumcross::RunPuzzlesCommand},
    {"prefs", "[--data-dir DIR]",
     "Print every stored preference, one JSON object per line, sorted by key.",
     sumcross::RunPrefsCommand},
    {"stats", "[--data-dir DIR] [--today YYYY-MM-DD]",
     "Print every stored solve, one JSON object per line, then the daily streak.",
     sumcross::RunStatsCommand},
};

void PrintHelp() {
    std::puts(
        "usage: sumcross [command] [arguments]\n       sumcross [options]\n\n"
        "With no command, starts the game.\n");
    std::puts("Commands:");
    for (const Command& command : COMMANDS) {
        std::printf("  %s%s%s\n      %s\n", command.name, *command.arguments ? " " : "",
                    command.arguments, command.summary);
    }
    std::puts(
        "  --help, -h\n      Show this help.\n  --version\n      Print the version.\n\n"
        "Options of the game:");
    std::fputs(sumcross::GAME_OPTIONS_HELP, stdout);
}

int StartGame(const sumcross::CommandArgs& args) {
    const platform::Result<sumcross::GameOptions> parsed = sumcross::ParseGameOptions(args);
    if (!parsed) {
        std::fprintf(stderr, "sumcross: %s (see sumcross --help)\n", parsed.error().c_str());
        return sumcross::EXIT_USAGE;
    }
    if (parsed->help) {
        PrintHelp();
        return 0;
    }
    if (parsed->version) {
        const std::string_view version = sumcross::VersionText();
        std::printf("sumcross %.*s\n", static_cast<int>(version.size()), version.data());
        return 0;
    }
    return sumcross::RunGame(*parsed);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view first = argc >= 2 ? argv[1] : "";
    if (argc < 2 || first.starts_with("-")) {
        return StartGame(sumcross::CommandArgs(argv + 1, argv + argc));
    }
    for (const Command& command : COMMANDS) {
        if (first == command.name) {
            return command.run(sumcross::CommandArgs(argv + 2, argv + argc));
        }
    }
    std::fprintf(stderr, "sumcross: unknown command \"%s\" (see sumcross --help)\n", argv[1]);
    return sumcross::EXIT_USAGE;
}
