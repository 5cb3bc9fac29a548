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

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args,
                                   std::span<const OptionSpec> options) {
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
            parsed.error = "unknown option \"" + std::string(name) + "\"";
            return parsed;
        }
        CommandLineArgument option{true, std::string(name), {}};
        if (!spec->takesValue) {
            if (equals != std::string_view::npos) {
                parsed.error = std::string(name) + " takes no value";
                return parsed;
            }
        } else if (equals != std::string_view::npos) {
            option.value = std::string(arg.substr(equals + 1));
        } else if (i + 1 < args.size()) {
            option.value = args[++i];
        }
        if (spec->takesValue && option.value.empty()) {
            parsed.error = NeedsValueMessage(name);
            return parsed;
        }
        parsed.arguments.push_back(std::move(option));
    }
    return parsed;
}

}  // namespace sumcross
