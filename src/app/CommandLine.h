#pragma once
// One way of reading command lines, for the game's options and every inspection command:
// a value option takes its value after '=' or as the next argument ("--count=3", "--count 3"),
// an empty or missing value is refused with the same message everywhere, a flag takes no value,
// and anything not starting with "--" is a positional argument.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Status.h"

namespace sumcross {

/// An option a command understands.
struct OptionSpec {
    std::string_view name;  ///< with its dashes, e.g. "--count"
    bool takesValue = false;
};

/// One understood argument: an option with its value ("" for a flag), or a positional one.
struct CommandLineArgument {
    bool isOption = false;
    std::string name;   ///< the option's name; empty for a positional argument
    std::string value;  ///< the option's value, or the positional argument itself
};

/// The arguments in order.
struct ParsedCommandLine {
    std::vector<CommandLineArgument> arguments;
    /// The positional arguments, in order.
    std::vector<std::string> Positionals() const;
    /// The value of the last occurrence of option `name`, if any.
    std::optional<std::string> Last(std::string_view name) const;
};

/// The arguments, or a one-line message saying what is wrong.
platform::Result<ParsedCommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                                     std::span<const OptionSpec> options);

/// The message for a value option given no value or an empty one: "--count needs a value".
std::string NeedsValueMessage(std::string_view option);
/// The message for an argument nobody asked for: "unexpected argument \"x\"".
std::string UnexpectedArgumentMessage(std::string_view argument);

}  // namespace sumcross
