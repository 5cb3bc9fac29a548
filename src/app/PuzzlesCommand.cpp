// `sumcross puzzles <levelId> [--count N]`: prints puzzles exactly as the board would get them.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Commands.h"
#include "game/LevelDef.h"
#include "game/LevelsData.h"
#include "game/MathGenerator.h"

namespace sumcross {

namespace {

// A whole decimal number from 0 to INT32_MAX with nothing around it.
bool ParseCount(const std::string& text, int32_t& count) {
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, count);
    return error == std::errc() && rest == end && count >= 0;
}

}  // namespace

int RunPuzzlesCommand(const CommandArgs& args) {
    if (args.empty()) {
        std::fprintf(stderr, "sumcross puzzles: missing level id (see sumcross --help)\n");
        return EXIT_USAGE;
    }
    int32_t count = 1;
    for (size_t i = 1; i < args.size(); i += 2) {
        if (args[i] != "--count") {
            std::fprintf(stderr, "sumcross puzzles: unexpected argument \"%s\"\n", args[i].c_str());
            return EXIT_USAGE;
        }
        if (i + 1 >= args.size()) {
            std::fprintf(stderr, "sumcross puzzles: --count needs a number\n");
            return EXIT_USAGE;
        }
        if (!ParseCount(args[i + 1], count)) {
            std::fprintf(stderr,
                         "sumcross puzzles: bad count \"%s\" (expected a whole number from 0 "
                         "to %d)\n",
                         args[i + 1].c_str(), INT32_MAX);
            return EXIT_USAGE;
        }
    }
    const LevelDef* level = LevelsData::GetLevelById(args[0]);
    if (level == nullptr) {
        std::fprintf(stderr, "sumcross puzzles: unknown level id \"%s\"\n", args[0].c_str());
        return EXIT_USAGE;
    }
    for (int32_t i = 0; i < count; ++i) {
        const nlohmann::json line = MathGenerator::GetMathStrings(*level);
        std::puts(line.dump(-1, ' ', false).c_str());
    }
    return 0;
}

}  // namespace sumcross
