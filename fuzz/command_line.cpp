// The command line of the game and of the inspection commands: arguments are the input split
// at zero bytes. Parsing never crashes, and what it accepts keeps its promises: a value option
// always has a non-empty value, a positional argument never starts with "--".
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/CommandLine.h"
#include "app/GameOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.emplace_back();
        } else {
            args.back().push_back(static_cast<char>(data[i]));
        }
    }
    const platform::Result<sumcross::GameOptions> game =
        sumcross::ParseCommandLine(args, sumcross::GAME_OPTIONS);
    if (game) {
        const sumcross::GameOptions& o = *game;
        fuzzsupport::Require(o.frames >= 0, "negative frames");
        fuzzsupport::Require(o.width >= 1 && o.width <= sumcross::MAX_FRAME_SIDE && o.height >= 1 &&
                                 o.height <= sumcross::MAX_FRAME_SIDE,
                             "a frame size out of range");
        fuzzsupport::Require(!o.level || !o.level->empty(), "an empty level id");
        fuzzsupport::Require(!o.dataDir || !o.dataDir->empty(), "an empty data directory");
    } else {
        fuzzsupport::Require(!game.error().empty(), "a refusal without a message");
    }
    static constexpr sumcross::OptionSpec OPTIONS[] = {
        {"--count", sumcross::OptionValue::Required},
        {"--data-dir", sumcross::OptionValue::Required},
        {"--verbose", sumcross::OptionValue::None}};
    const platform::Result<sumcross::ParsedCommandLine> parsed =
        sumcross::ParseCommandLine(args, OPTIONS);
    if (parsed) {
        for (const sumcross::CommandLineArgument& argument : parsed->arguments) {
            if (argument.isOption) {
                fuzzsupport::Require(argument.name != "--verbose" || argument.value.empty(),
                                     "a flag with a value");
                fuzzsupport::Require(argument.name == "--verbose" || !argument.value.empty(),
                                     "an empty option value");
            } else {
                fuzzsupport::Require(argument.value.rfind("--", 0) != 0, "an option as positional");
            }
        }
    }
    return 0;
}
