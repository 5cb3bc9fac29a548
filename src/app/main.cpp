// Sumcross: entry point. Dispatches the commands, otherwise starts the game.
#include <cstdio>
#include <string>
#include <string_view>

#include "app/BuildInfo.h"
#include "app/Commands.h"
#include "app/GameOptions.h"
#include "app/RunGame.h"

namespace {

// A parse error wins over everything else, then help, then version, so "--help --version" prints
// only the help.
int StartGame(const sumcross::CommandArgs& args) {
    const platform::Result<sumcross::GameOptions> parsed =
        sumcross::ParseCommandLine(args, sumcross::GAME_OPTIONS);
    if (!parsed) {
        std::fprintf(stderr, "sumcross: %s (see sumcross --help)\n", parsed.error().c_str());
        return sumcross::EXIT_USAGE;
    }
    if (parsed->help) {
        const std::string help = sumcross::HelpText();
        std::fwrite(help.data(), 1, help.size(), stdout);
        return 0;
    }
    if (parsed->version) {
        const std::string_view version = sumcross::VersionText();
        // A string_view need not end in a null character, so its length is passed as the
        // precision, which printf expects as an int.
        std::printf("sumcross %.*s\n", static_cast<int>(version.size()), version.data());
        return 0;
    }
    return sumcross::RunGame(*parsed);
}

}  // namespace

int main(int argc, char** argv) {
    // With no arguments argv[1] may be null, which a string_view must not be built from.
    const std::string_view first = argc >= 2 ? argv[1] : "";
    if (argc < 2 || first.starts_with("-")) {
        return StartGame(sumcross::CommandArgs(argv + 1, argv + argc));
    }
    for (const sumcross::Command& command : sumcross::COMMANDS) {
        if (first == command.name) {
            // Drops the program and command names: "sumcross puzzles 7 --count 2" hands over "7",
            // "--count" and "2".
            return command.run(sumcross::CommandArgs(argv + 2, argv + argc));
        }
    }
    std::fprintf(stderr, "sumcross: unknown command \"%s\" (see sumcross --help)\n", argv[1]);
    return sumcross::EXIT_USAGE;
}
