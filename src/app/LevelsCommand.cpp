// `sumcross levels`: prints the catalogue for content authors and scripted checks.
#include <cstdio>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/Commands.h"
#include "game/LevelDef.h"
#include "game/LevelsData.h"
#include "game/MathDef.h"

namespace sumcross {

int RunLevelsCommand(const CommandArgs& args) {
    // The empty table means that no option is known to this command. Positional arguments still
    // get through the parser and are refused below.
    const platform::Result<ParsedCommandLine> parsed = ParseCommandLine(args, {});
    // Read before success is known: the single test of `error` below relies on the message being
    // empty when parsing succeeded.
    std::string error = parsed.error();
    if (parsed && !parsed->Positionals().empty()) {
        error = UnexpectedArgumentMessage(parsed->Positionals().front());
    }
    if (!error.empty()) {
        std::fprintf(stderr, "sumcross levels: %s (see sumcross --help)\n", error.c_str());
        return EXIT_USAGE;
    }
    for (const auto& level : LevelsData::GetAllLevels()) {
        // ordered_json keeps the keys in the documented order.
        nlohmann::ordered_json line;
        line["levelId"] = level->levelId;
        line["name"] = level->name;
        line["winsRequired"] = level->winsRequired;
        nlohmann::ordered_json equations = nlohmann::ordered_json::array();
        for (const EquationDef& equation : level->equations) {
            nlohmann::ordered_json entry;
            // Two numbers in braces become a JSON array, [x, y].
            entry["position"] = {equation.position.x, equation.position.y};
            // Written as the enum's number, so renumbering the enum would change this output.
            entry["orientation"] = static_cast<int32_t>(equation.orientation);
            nlohmann::ordered_json templates = nlohmann::ordered_json::array();
            for (const auto& mathDef : equation.mathDefs) {
                templates.push_back(mathDef->template_);
            }
            entry["templates"] = std::move(templates);
            equations.push_back(std::move(entry));
        }
        line["equations"] = std::move(equations);
        nlohmann::ordered_json next = nlohmann::ordered_json::array();
        // A level may have no list of successors. The key is still written, as an empty array, so
        // readers find the same keys on every line.
        if (level->nextLevels) {
            for (const LevelDef* nextLevel : *level->nextLevels) {
                // Only the ids are written, which keeps a level's line from nesting other levels.
                next.push_back(nextLevel->levelId);
            }
        }
        line["nextLevels"] = std::move(next);
        // An indent of -1 puts the whole object on one line, and line breaks inside strings are
        // escaped, so one line is one level.
        std::puts(line.dump(-1, ' ', false).c_str());
    }
    return 0;
}

}  // namespace sumcross
