#pragma once
// One way of reading command lines, for the game's options and every inspection command:
// a value option takes its value after '=' or as the next argument ("--count=3", "--count 3"),
// an empty or missing value is refused with the same message everywhere, a flag takes no value,
// and anything not starting with "--" is a positional argument. A table of options both reads
// the line and prints the help, so an option is added with one entry.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Status.h"

namespace sumcross {

/// Whether and how an option takes a value.
enum class OptionValue {
    None,      ///< a flag: "--headless"
    Required,  ///< "--count 3" or "--count=3"
    /// Only after '=' ("--autoplay", "--autoplay=hints"): a bare option must not swallow the
    /// next argument.
    Inline,
};

/// An option a command understands, with what its help says about it.
struct OptionSpec {
    std::string_view name;  ///< with its dashes, e.g. "--count"
    OptionValue value = OptionValue::None;
    /// How the help writes the value ("N", "FILE", "[=hints]"); empty for a flag.
    std::string_view valueName = {};
    std::string_view help = {};
    std::string_view alias = {};  ///< another spelling, e.g. "-h"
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

/// An option that writes itself into a record of options: one line of a command's table.
template <typename Options>
struct OptionEntry {
    OptionSpec spec;
    /// Stores `value` ("" for a flag) in `options`: the refusal's message, or "" when it fits.
    /// An entry with an empty `spec.name` takes each positional argument in turn.
    std::string (*apply)(Options& options, const std::string& value);
};

/// The options the arguments give, applied in order over `defaults` (a later one overrides an
/// earlier one), or a one-line message saying what is wrong.
template <typename Options>
platform::Result<Options> ParseCommandLine(const std::vector<std::string>& args,
                                           std::span<const OptionEntry<Options>> table,
                                           Options defaults = {});

/// The help of a table of options: each option on a line of its own, then its help indented
/// and wrapped to 80 columns. Entries without a name are left out.
std::string OptionsHelp(std::span<const OptionSpec> options);
template <typename Options>
std::string OptionsHelp(std::span<const OptionEntry<Options>> table);

/// The message for a value option given no value or an empty one: "--count needs a value".
std::string NeedsValueMessage(std::string_view option);
/// The message for an argument nobody asked for: "unexpected argument \"x\"".
std::string UnexpectedArgumentMessage(std::string_view argument);

// ---- Templates ---------------------------------------------------------------------------

template <typename Options>
std::vector<OptionSpec> SpecsOf(std::span<const OptionEntry<Options>> table) {
    std::vector<OptionSpec> specs;
    for (const OptionEntry<Options>& entry : table) {
        if (!entry.spec.name.empty()) {
            specs.push_back(entry.spec);
        }
    }
    return specs;
}

template <typename Options>
platform::Result<Options> ParseCommandLine(const std::vector<std::string>& args,
                                           std::span<const OptionEntry<Options>> table,
                                           Options defaults) {
    const platform::Result<ParsedCommandLine> parsed = ParseCommandLine(args, SpecsOf(table));
    if (!parsed) {
        return platform::Result<Options>::Error(parsed.error());
    }
    Options options = std::move(defaults);
    for (const CommandLineArgument& argument : parsed->arguments) {
        const OptionEntry<Options>* entry = nullptr;
        for (const OptionEntry<Options>& candidate : table) {
            if (candidate.spec.name == argument.name) {  // "" for positionals
                entry = &candidate;
                break;
            }
        }
        if (entry == nullptr) {
            return platform::Result<Options>::Error(UnexpectedArgumentMessage(argument.value));
        }
        std::string refusal = entry->apply(options, argument.value);
        if (!refusal.empty()) {
            return platform::Result<Options>::Error(std::move(refusal));
        }
    }
    return options;
}

template <typename Options>
std::string OptionsHelp(std::span<const OptionEntry<Options>> table) {
    const std::vector<OptionSpec> specs = SpecsOf(table);
    return OptionsHelp(std::span<const OptionSpec>(specs));
}

}  // namespace sumcross
