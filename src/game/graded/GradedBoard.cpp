#include "game/graded/GradedBoard.h"

#include <nlohmann/json.hpp>

namespace sumcross {

std::string BoardJson(const GradedBoard& board) {
    // ordered_json keeps the keys in the documented order.
    nlohmann::ordered_json line;
    line["tier"] = TierName(board.tier);
    line["seed"] = board.seed;
    nlohmann::ordered_json equations = nlohmann::ordered_json::array();
    for (const BoardEquation& equation : board.equations) {
        nlohmann::ordered_json entry;
        entry["position"] = {equation.position.x, equation.position.y};
        entry["orientation"] = static_cast<int32_t>(equation.orientation);
        entry["text"] = equation.text;
        equations.push_back(std::move(entry));
    }
    line["equations"] = std::move(equations);
    line["cells"] = board.cells;
    line["rating"] = board.rating;
    return line.dump(-1, ' ', false);
}

std::vector<std::string> BoardTexts(const GradedBoard& board) {
    std::vector<std::string> texts;
    texts.reserve(board.equations.size());
    for (const BoardEquation& equation : board.equations) {
        texts.push_back(equation.text);
    }
    return texts;
}

}  // namespace sumcross
