/*
 * Turns raw arguments into an ordered list of options and positional arguments, checked against a
 * table of option specifications supplied by the caller. Parsing stops at the first bad argument
 * and returns a message instead of a partial list. Aliases are stored under the option's main
 * name, so later look-ups need only that name. The help text is built from the same kind of table.
 */
#include "app/CommandLine.h"

#include <algorithm>

namespace sumcross {

std::string NeedsValueMessage(std::string_view option) {
    return std::string(option) + " needs a value";
}

std::string UnexpectedArgumentMessage(std::string_view argument) {
    return "unexpected argument \"" + std::string(argument) + "\"";
}

std::vector<std::string> ParsedCommandLine::Positionals() const {
    std::vector<std::string> result;
    for (const CommandLineArgument& argument : arguments) {
        if (!argument.isOption) {
            result.push_back(argument.value);
        }
    }
    return result;
}

// The last occurrence wins: "--count=1 --count=2" gives "2". An option that was given without a
// value yields an empty string, while one that was not given yields nullopt.
std::optional<std::string> ParsedCommandLine::Last(std::string_view name) const {
    std::optional<std::string> value;
    for (const CommandLineArgument& argument : arguments) {
        if (argument.isOption && argument.name == name) {
            value = argument.value;
        }
    }
    return value;
}

// Parsing begins at args[0], so the caller must leave out the program name if it is not meant as a
// positional argument.
platform::Result<ParsedCommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                                     std::span<const OptionSpec> options) {
    auto fail = [](std::string message) {
        return platform::Result<ParsedCommandLine>::Error(std::move(message));
    };
    ParsedCommandLine parsed;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const auto alias = std::find_if(options.begin(), options.end(), [&](const OptionSpec& o) {
            // Without the emptiness test, an empty argument would match the first option that has
            // no alias.
            return !o.alias.empty() && o.alias == arg;
        });
        if (alias != options.end()) {
            parsed.arguments.push_back({true, std::string(alias->name), {}});
            continue;
        }
        // Aliases were tried first, so a short form such as "-h" can still be an option. Other
        // single-dash words and empty arguments count as positional.
        if (!arg.starts_with("--")) {
            parsed.arguments.push_back({false, {}, std::string(arg)});
            continue;
        }
        // Only the first '=' splits: "--data-dir=a=b" has the value "a=b". Without one, find
        // returns npos and the name is the whole argument.
        const size_t equals = arg.find('=');
        const std::string_view name = arg.substr(0, equals);
        const auto spec = std::find_if(options.begin(), options.end(),
                                       [&](const OptionSpec& o) { return o.name == name; });
        if (spec == options.end()) {
            return fail("unknown option \"" + std::string(name) + "\"");
        }
        CommandLineArgument option{true, std::string(name), {}};
        const bool hasInline = equals != std::string_view::npos;
        switch (spec->value) {
            case OptionValue::None:
                if (hasInline) {
                    return fail(std::string(name) + " takes no value");
                }
                break;
            // The value may only be attached with '='. A bare option is accepted with an empty
            // value, and the argument after it is parsed on its own.
            case OptionValue::Inline:
                if (hasInline) {
                    option.value = std::string(arg.substr(equals + 1));
                }
                break;
            case OptionValue::Required:
                if (hasInline) {
                    option.value = std::string(arg.substr(equals + 1));
                } else if (i + 1 < args.size()) {
                    // The next argument is consumed whatever it looks like, so "--count --verbose"
                    // gives --count the value "--verbose". An attached but empty value, as in
                    // "--count=", does not fall through to here and is refused below.
                    option.value = args[++i];
                }
                if (option.value.empty()) {  // missing and empty alike
                    return fail(NeedsValueMessage(name));
                }
                break;
        }
        parsed.arguments.push_back(std::move(option));
    }
    return parsed;
}

std::string OptionsHelp(std::span<const OptionSpec> options) {
    constexpr size_t WIDTH = 80;
    constexpr std::string_view INDENT = "      ";
    std::string help;
    for (const OptionSpec& option : options) {
        help += "  ";
        help += option.name;
        if (!option.valueName.empty()) {
            // A value name such as "=N" or "[=N]" carries its own separator and is joined to the
            // option; "FILE" gets a space before it.
            const bool attached =
                option.valueName.front() == '=' || option.valueName.front() == '[';
            help += attached ? "" : " ";
            help += option.valueName;
        }
        if (!option.alias.empty()) {
            help += ", ";
            help += option.alias;
        }
        help += '\n';
        // The help's words, wrapped.
        std::string line;
        size_t start = 0;
        while (start < option.help.size()) {
            size_t end = option.help.find(' ', start);
            if (end == std::string_view::npos) {
                end = option.help.size();
            }
            const std::string_view word = option.help.substr(start, end - start);
            // The extra 1 is the space before the word. With the 6-column indent, a 70-byte line
            // still takes a 3-byte word (80) but not a 4-byte one (81). A word too long for any
            // line gets a line to itself, uncut.
            if (!line.empty() && INDENT.size() + line.size() + 1 + word.size() > WIDTH) {
                help += std::string(INDENT) + line + '\n';
                line.clear();
            }
            line += line.empty() ? "" : " ";
            line += word;
            start = end + 1;
        }
        // Writes the words left over after the last wrap; an option with no help text adds no line
        // here.
        if (!line.empty()) {
            help += std::string(INDENT) + line + '\n';
        }
    }
    return help;
}

}  // namespace sumcross
