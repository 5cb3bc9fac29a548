/*
 * Lists the stored preferences as JSON lines. The arguments are parsed first, then
 * `OpenCommandStore` provides a read-only store or none, and each entry is printed in the order
 * `Entries()` gives. A bad command line exits with `EXIT_USAGE`, while a store that cannot be
 * opened or output that cannot be flushed exits with 1.
 */
#include "app/Commands.h"

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>

#include "app/CommandLine.h"
#include "app/CommandStore.h"
#include "platform/store/PreferenceStore.h"

namespace sumcross {

namespace {

constexpr const char* USAGE = "usage: sumcross prefs [--data-dir DIR]";
constexpr OptionSpec OPTIONS[] = {{"--data-dir", OptionValue::Required, "DIR"}};

}  // namespace

// `constinit` because the command table in Commands.cpp copies this span during its own
// initialisation.
constinit const std::span<const OptionSpec> PREFS_OPTIONS = OPTIONS;

int RunPrefsCommand(const CommandArgs& args) {
    const platform::Result<ParsedCommandLine> parsed = ParseCommandLine(args, OPTIONS);
    std::string problem = parsed.error();
    if (parsed && !parsed->Positionals().empty()) {
        problem = UnexpectedArgumentMessage(parsed->Positionals().front());
    }
    if (!problem.empty()) {
        std::fprintf(stderr, "sumcross prefs: %s\n%s\n", problem.c_str(), USAGE);
        return EXIT_USAGE;
    }
    std::unique_ptr<platform::PreferenceStore> store;
    // This `problem` hides the outer one, which is empty by now. The usage line is left out, as
    // the arguments were fine.
    if (const std::string problem = OpenCommandStore(*parsed, store); !problem.empty()) {
        std::fprintf(stderr, "sumcross prefs: %s\n", problem.c_str());
        return 1;
    }
    if (store == nullptr) {
        return 0;  // nothing stored yet
    }
    for (const platform::PreferenceEntry& entry : store->Entries()) {
        nlohmann::json line;
        line["key"] = entry.key;
        // The visitor is generic, so each type the variant can hold keeps its own JSON type.
        std::visit([&](const auto& value) { line["value"] = value; }, entry.value);
        // Keys are any bytes another tool may have stored: invalid UTF-8 is shown as U+FFFD
        // rather than aborting the listing.
        const std::string text =
            line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
    }
    // Flushing here lets a failed write of lines still in the buffer, on a full disk for example,
    // reach the exit status.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace sumcross
