// `sumcross puzzles <levelId> [--count N]`: prints puzzles exactly as the board would get them.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/Commands.h"
#include "game/LevelDef.h"
#include "game/LevelsData.h"
#include "game/MathGenerator.h"

namespace sumcross {

namespace {

// A whole decimal number from 0 to INT32_MAX with nothing around it.
bool ParseCount(const std::string& text, int32_t& count) {
    // from_chars takes no leading space or plus sign and stops at the first character it cannot
    // use. "12x" therefore leaves rest short of end, "2147483648" gives a range error and an empty
    // string an invalid-argument error. "-3" does parse, so only the test for count >= 0 turns it
    // away.
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, count);
    return error == std::errc() && rest == end && count >= 0;
}

constexpr OptionSpec OPTIONS[] = {{"--count", OptionValue::Required, "N"}};

}  // namespace

constinit const std::span<const OptionSpec> PUZZLES_OPTIONS = OPTIONS;

int RunPuzzlesCommand(const CommandArgs& args) {
    auto usage = [](const std::string& message) {
        std::fprintf(stderr, "sumcross puzzles: %s (see sumcross --help)\n", message.c_str());
        return EXIT_USAGE;
    };
    const platform::Result<ParsedCommandLine> parsed = ParseCommandLine(args, OPTIONS);
    if (!parsed) {
        return usage(parsed.error());
    }
    const std::vector<std::string> positionals = parsed->Positionals();
    if (positionals.empty()) {
        return usage("missing level id");
    }
    if (positionals.size() > 1) {
        return usage(UnexpectedArgumentMessage(positionals[1]));
    }
    // Without --count one puzzle is printed. A count of 0 is accepted and prints nothing, though
    // the level id is still checked.
    int32_t count = 1;
    if (const std::optional<std::string> text = parsed->Last("--count")) {
        if (!ParseCount(*text, count)) {
            return usage("bad count \"" + *text + "\" (expected a whole number from 0 to " +
                         std::to_string(INT32_MAX) + ")");
        }
    }
    const std::string& levelId = positionals[0];
    // Looked up before the loop, so an unknown id leaves standard output empty.
    const LevelDef* level = LevelsData::GetLevelById(levelId);
    if (level == nullptr) {
        return usage("unknown level id \"" + levelId + "\"");
    }
    for (int32_t i = 0; i < count; ++i) {
        const nlohmann::json line = MathGenerator::GetMathStrings(*level);
        std::puts(line.dump(-1, ' ', false).c_str());
    }
    return 0;
}

}  // namespace sumcross
