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

std::optional<std::string> ParsedCommandLine::Last(std::string_view name) const {
    std::optional<std::string> value;
    for (const CommandLineArgument& argument : arguments) {
        if (argument.isOption && argument.name == name) {
            value = argument.value;
        }
    }
    return value;
}

platform::Result<ParsedCommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                                     std::span<const OptionSpec> options) {
    auto fail = [](std::string message) {
        return platform::Result<ParsedCommandLine>::Error(std::move(message));
    };
    ParsedCommandLine parsed;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (!arg.starts_with("--")) {
            parsed.arguments.push_back({false, {}, std::string(arg)});
            continue;
        }
        const size_t equals = arg.find('=');
        const std::string_view name = arg.substr(0, equals);
        const auto spec = std::find_if(options.begin(), options.end(),
                                       [&](const OptionSpec& o) { return o.name == name; });
        if (spec == options.end()) {
            return fail("unknown option \"" + std::string(name) + "\"");
        }
        CommandLineArgument option{true, std::string(name), {}};
        if (!spec->takesValue) {
            if (equals != std::string_view::npos) {
                return fail(std::string(name) + " takes no value");
            }
        } else if (equals != std::string_view::npos) {
            option.value = std::string(arg.substr(equals + 1));
        } else if (i + 1 < args.size()) {
            option.value = args[++i];
        }
        if (spec->takesValue && option.value.empty()) {
            return fail(NeedsValueMessage(name));
        }
        parsed.arguments.push_back(std::move(option));
    }
    return parsed;
}

}  // namespace sumcross
