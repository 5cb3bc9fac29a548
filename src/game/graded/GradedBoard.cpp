/*
 * Writes a board as a single line of JSON and reads such a line back. Reading insists on the
 * equations, which ParseEquation checks one at a time, and the first bad one ends it with an
 * error. The other fields are optional, and a wrong type or range there counts as absent. Types
 * and ranges are tested before values are fetched, because the JSON library throws on a type
 * mismatch and narrows numbers silently.
 */
#include "game/graded/GradedBoard.h"

#include <limits>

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
        // Two plain numbers in braces become a JSON array, [x, y], which is the form ParseEquation
        // expects.
        entry["position"] = {equation.position.x, equation.position.y};
        entry["orientation"] = static_cast<int32_t>(equation.orientation);
        entry["text"] = equation.text;
        equations.push_back(std::move(entry));
    }
    line["equations"] = std::move(equations);
    line["cells"] = board.cells;
    line["rating"] = board.rating;
    // An indent of -1 keeps the output on one line, and false leaves non-ASCII characters
    // unescaped. Text that is not valid UTF-8 makes dump throw.
    return line.dump(-1, ' ', false);
}

namespace {

// A whole number of JSON that fits `T`.
template <typename T>
bool IsWhole(const nlohmann::json& value) {
    // Must come before the signed test, since is_number_integer is also true for unsigned values
    // and 2^64 - 1 would read as -1 there. A number such as 1.0 is a float and fails both tests.
    if (value.is_number_unsigned()) {
        return value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max());
    }
    if (value.is_number_integer()) {
        const int64_t number = value.get<int64_t>();
        // A negative number skips the upper test, where the cast would turn it into a huge
        // unsigned value. For an unsigned T the minimum is 0, so -1 is refused.
        return number >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
               (number < 0 || static_cast<uint64_t>(number) <=
                                  static_cast<uint64_t>(std::numeric_limits<T>::max()));
    }
    return false;
}

platform::Result<BoardEquation> ParseEquation(const nlohmann::json& entry, size_t index) {
    using Failure = platform::Result<BoardEquation>;
    // Messages count from one: index 0 is "equation 1".
    const std::string where = "equation " + std::to_string(index + 1);
    if (!entry.is_object()) {
        return Failure::Error(where + " is not an object");
    }
    const auto position = entry.find("position");
    // The order matters: the entry must exist, be an array and hold two elements before either is
    // indexed.
    if (position == entry.end() || !position->is_array() || position->size() != 2 ||
        !IsWhole<int32_t>((*position)[0]) || !IsWhole<int32_t>((*position)[1])) {
        return Failure::Error(where + " needs \"position\": [x, y]");
    }
    const auto orientation = entry.find("orientation");
    if (orientation == entry.end() || !IsWhole<int32_t>(*orientation) ||
        (orientation->get<int32_t>() != 0 && orientation->get<int32_t>() != 1)) {
        return Failure::Error(where + " needs \"orientation\": 0 or 1");
    }
    const auto text = entry.find("text");
    if (text == entry.end() || !text->is_string()) {
        return Failure::Error(where + " needs \"text\"");
    }
    return BoardEquation{{(*position)[0].get<int32_t>(), (*position)[1].get<int32_t>()},
                         static_cast<Orientation>(orientation->get<int32_t>()),
                         text->get<std::string>()};
}

}  // namespace

platform::Result<GradedBoard> ParseBoardJson(std::string_view line) {
    using Failure = platform::Result<GradedBoard>;
    // The last argument turns exceptions off, so bad input comes back as a discarded value.
    const nlohmann::json parsed = nlohmann::json::parse(line.begin(), line.end(), nullptr, false);
    if (parsed.is_discarded()) {
        return Failure::Error("not JSON");
    }
    if (!parsed.is_object()) {
        return Failure::Error("not a JSON object");
    }
    const auto equations = parsed.find("equations");
    if (equations == parsed.end() || !equations->is_array()) {
        return Failure::Error("no \"equations\" array");
    }
    GradedBoard board;
    for (size_t i = 0; i < equations->size(); ++i) {
        platform::Result<BoardEquation> equation = ParseEquation((*equations)[i], i);
        if (!equation) {
            return Failure::Error(equation.error());
        }
        board.equations.push_back(std::move(*equation));
    }
    if (const auto tier = parsed.find("tier"); tier != parsed.end() && tier->is_string()) {
        // An unknown tier name ends up as Easy, the same as a missing one.
        board.tier = ParseTier(tier->get<std::string>()).value_or(Tier::Easy);
    }
    // Checked against the full unsigned range, so seeds above the signed 64-bit maximum survive a
    // round trip.
    if (const auto seed = parsed.find("seed"); seed != parsed.end() && IsWhole<uint64_t>(*seed)) {
        board.seed = seed->get<uint64_t>();
    }
    if (const auto cells = parsed.find("cells");
        cells != parsed.end() && IsWhole<int32_t>(*cells)) {
        // Taken as written, not recounted from the equations.
        board.cells = cells->get<int32_t>();
    }
    if (const auto rating = parsed.find("rating");
        rating != parsed.end() && IsWhole<int32_t>(*rating)) {
        board.rating = rating->get<int32_t>();
    }
    return board;
}

// Copies the texts, so the list stays valid after the board is gone.
std::vector<std::string> BoardTexts(const GradedBoard& board) {
    std::vector<std::string> texts;
    texts.reserve(board.equations.size());
    for (const BoardEquation& equation : board.equations) {
        texts.push_back(equation.text);
    }
    return texts;
}

}  // namespace sumcross
