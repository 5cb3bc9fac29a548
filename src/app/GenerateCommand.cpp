// `sumcross generate --tier T --seed N [--count K]` and `sumcross daily --date YYYY-MM-DD`:
// graded boards as one JSON line each, for players' tools, scripted checks and the benchmarks.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/Commands.h"
#include "game/graded/BoardGenerator.h"
#include "game/graded/CivilDate.h"
#include "game/graded/DailyBoard.h"
#include "game/graded/Tier.h"

namespace sumcross {

namespace {

// A whole decimal number with nothing around it.
template <typename T>
std::optional<T> ParseWhole(const std::string& text) {
    // Starts at zero for whichever integer type is asked for; the value is used only when parsing
    // succeeds.
    T value{};
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, value);
    // An empty text is already an error for `from_chars`, and "5 " fails because `rest` stops
    // before the space. The sign test matters for the signed counts: "-5" parses as an int32_t and
    // is refused here. For the unsigned seed a '-' does not parse at all.
    if (error != std::errc() || rest != end || value < 0) {
        return std::nullopt;
    }
    return value;
}

// Returns the exit status as well as printing, so that a command can report and leave in one
// statement.
int Usage(const char* command, const std::string& message) {
    std::fprintf(stderr, "sumcross %s: %s (see sumcross --help)\n", command, message.c_str());
    return EXIT_USAGE;
}

// The parsed line of a command that takes no positional argument, or the usage message.
platform::Result<ParsedCommandLine> ParseOptionsOnly(const CommandArgs& args,
                                                     std::span<const OptionSpec> options) {
    // A parse error is passed on unchanged. Positional arguments are no error to the parser, so
    // they are refused here, naming the first one. The result must be tested before `->` is used
    // on it.
    platform::Result<ParsedCommandLine> parsed = ParseCommandLine(args, options);
    if (parsed && !parsed->Positionals().empty()) {
        return platform::Result<ParsedCommandLine>::Error(
            UnexpectedArgumentMessage(parsed->Positionals().front()));
    }
    return parsed;
}

void PrintBoard(const GradedBoard& board) {
    // `puts` adds the newline that ends each JSON line.
    std::puts(BoardJson(board).c_str());
}

constexpr OptionSpec GENERATE_OPTION_TABLE[] = {
    {"--tier", OptionValue::Required, "T", "easy, medium, hard or expert"},
    {"--seed", OptionValue::Required, "N", "the first board's seed, a whole number"},
    {"--count", OptionValue::Required, "K", "how many boards (default 1)"},
};

// Days one daily command prints at most: the dates stay within four-digit years.
constexpr int32_t MAX_DAYS = 36600;

constexpr OptionSpec DAILY_OPTION_TABLE[] = {
    {"--date", OptionValue::Required, "YYYY-MM-DD", "the day"},
    {"--days", OptionValue::Required, "N", "that day and the N - 1 after it (default 1)"},
};

}  // namespace

// The command table in Commands.cpp copies these two spans while it is being initialised, and the
// order of initialisation between source files is not fixed. `constinit` guarantees they are
// filled in before any such code runs.
constinit const std::span<const OptionSpec> GENERATE_OPTIONS = GENERATE_OPTION_TABLE;
constinit const std::span<const OptionSpec> DAILY_OPTIONS = DAILY_OPTION_TABLE;

int RunGenerateCommand(const CommandArgs& args) {
    // Every argument is checked before the first board is made, so a usage error leaves standard
    // output empty.
    const platform::Result<ParsedCommandLine> parsed = ParseOptionsOnly(args, GENERATE_OPTIONS);
    if (!parsed) {
        return Usage("generate", parsed.error());
    }
    // The parser does not know which options a command must have; an absent one shows up here as
    // an empty optional. If an option is repeated, its last value counts.
    const std::optional<std::string> tierName = parsed->Last("--tier");
    if (!tierName) {
        return Usage("generate", "missing --tier");
    }
    const std::optional<Tier> tier = ParseTier(*tierName);
    if (!tier) {
        return Usage("generate",
                     "unknown tier \"" + *tierName + "\" (expected easy, medium, hard or expert)");
    }
    const std::optional<std::string> seedText = parsed->Last("--seed");
    if (!seedText) {
        return Usage("generate", "missing --seed");
    }
    const std::optional<uint64_t> seed = ParseWhole<uint64_t>(*seedText);
    if (!seed) {
        return Usage("generate", "bad seed \"" + *seedText +
                                     "\" (expected a whole number from 0 to " +
                                     std::to_string(UINT64_MAX) + ")");
    }
    // Stays 1 without --count. A count of 0 is accepted: the loop below does not run and the
    // command succeeds with no output.
    int32_t count = 1;
    if (const std::optional<std::string> text = parsed->Last("--count")) {
        const std::optional<int32_t> value = ParseWhole<int32_t>(*text);
        if (!value) {
            return Usage("generate", "bad count \"" + *text +
                                         "\" (expected a whole number from 0 to " +
                                         std::to_string(INT32_MAX) + ")");
        }
        count = *value;
    }
    // Seed 7 with a count of 3 prints the boards of seeds 7, 8 and 9, so a single board can be had
    // again later by giving its own seed.
    for (int32_t i = 0; i < count; ++i) {
        // Seeds run on past the largest one back to 0.
        PrintBoard(GenerateBoard(*tier, *seed + static_cast<uint64_t>(i)));
    }
    return 0;
}

int RunDailyCommand(const CommandArgs& args) {
    const platform::Result<ParsedCommandLine> parsed = ParseOptionsOnly(args, DAILY_OPTIONS);
    if (!parsed) {
        return Usage("daily", parsed.error());
    }
    const std::optional<std::string> text = parsed->Last("--date");
    if (!text) {
        return Usage("daily", "missing --date");
    }
    // Text of the wrong form and a day that does not exist share one message.
    const std::optional<CivilDate> date = ParseCivilDate(*text);
    if (!date) {
        return Usage("daily", "bad date \"" + *text + "\" (expected a real day as YYYY-MM-DD)");
    }
    int32_t days = 1;
    if (const std::optional<std::string> daysText = parsed->Last("--days")) {
        const std::optional<int32_t> value = ParseWhole<int32_t>(*daysText);
        // `value` is tested first because it may be empty. Unlike --count above, the number has an
        // upper limit of its own: 36600 is accepted and 36601 refused.
        if (!value || *value > MAX_DAYS) {
            return Usage("daily", "bad number of days \"" + *daysText +
                                      "\" (expected a whole number from 0 to " +
                                      std::to_string(MAX_DAYS) + ")");
        }
        days = *value;
    }
    for (int32_t i = 0; i < days; ++i) {
        // Adding to a day number rather than to the day of the month carries over month and year
        // ends: 2023-12-31 with --days 2 prints that day and 2024-01-01.
        PrintBoard(DailyBoard(FromDayNumber(DayNumber(*date) + i)));
    }
    return 0;
}

}  // namespace sumcross
