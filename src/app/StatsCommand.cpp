/*
 * Prints the recorded solves as JSON lines, then one closing line with the current and best
 * streak. The arguments are checked in full before the store is opened, so a bad one ends the
 * command without reaching the data. PlayStats::Read pulls what it needs through a key lookup on
 * the store, and its snapshot feeds both parts of the output. Warnings and errors go to standard
 * error, which keeps standard output to JSON alone.
 */
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "app/CommandLine.h"
#include "app/CommandStore.h"
#include "app/Commands.h"
#include "game/ModeManager.h"
#include "game/PlayStats.h"
#include "platform/store/PreferenceStore.h"

namespace sumcross {

namespace {

constexpr const char* USAGE = "usage: sumcross stats [--data-dir DIR] [--today YYYY-MM-DD]";
constexpr OptionSpec OPTIONS[] = {{"--data-dir", OptionValue::Required, "DIR"},
                                  {"--today", OptionValue::Required, "YYYY-MM-DD"}};

void PrintLine(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

}  // namespace

constinit const std::span<const OptionSpec> STATS_OPTIONS = OPTIONS;

int RunStatsCommand(const CommandArgs& args) {
    const platform::Result<ParsedCommandLine> parsed = ParseCommandLine(args, OPTIONS);
    // Empty means that the checks so far have passed, which relies on error() being empty after a
    // successful parse. The later checks look at parsed first, so a failed result is never
    // dereferenced.
    std::string problem = parsed.error();
    if (parsed && !parsed->Positionals().empty()) {
        problem = UnexpectedArgumentMessage(parsed->Positionals().front());
    }
    std::optional<CivilDate> today;
    if (parsed && problem.empty()) {
        if (const std::optional<std::string> text = parsed->Last("--today")) {
            today = ParseCivilDate(*text);
            if (!today) {
                problem = "--today needs a date YYYY-MM-DD, not \"" + *text + "\"";
            }
        }
    }
    if (!problem.empty()) {
        std::fprintf(stderr, "sumcross stats: %s\n%s\n", problem.c_str(), USAGE);
        return EXIT_USAGE;
    }
    std::unique_ptr<platform::PreferenceStore> store;
    // This inner problem hides the outer one and holds only the opening error, which exits with 1
    // instead of EXIT_USAGE.
    if (const std::string problem = OpenCommandStore(*parsed, store); !problem.empty()) {
        std::fprintf(stderr, "sumcross stats: %s\n", problem.c_str());
        return 1;
    }
    PlayStats::Snapshot stats;
    // A null store with no problem is not a failure: the snapshot keeps its defaults and the
    // streak line is still printed.
    if (store != nullptr) {
        // Read-only: a damaged history is reported, and set aside by the game's next start.
        stats =
            PlayStats::Read([&store](std::string_view key) { return store->GetString(key, ""); });
        for (const std::string& warning : stats.warnings) {
            std::fprintf(stderr, "sumcross stats: %s\n", warning.c_str());
        }
    }
    for (const SolveRecord& solve : stats.solves) {
        PrintLine(solve.ToJson());
    }
    const CivilDate day = today ? *today : ModeManager::Today();
    PrintLine("{\"streak\":" + std::to_string(stats.streak.On(day)) +
              ",\"bestStreak\":" + std::to_string(stats.streak.best) + "}");
    // Output is buffered, so a write error may show only here; a failed flush turns the exit code
    // into 1.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace sumcross
