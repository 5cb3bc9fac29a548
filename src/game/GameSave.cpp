/*
 * Converts the saved equation strings to compact JSON and back, keeping an absent list distinct
 * from an empty one. Reading checks each level of the structure before using it and reports the
 * first mismatch as an error.
 */
#include "game/GameSave.h"

#include <nlohmann/json.hpp>

namespace sumcross {

std::string GameSave::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    // Without a list the result is {}, while an empty list is written as "equationStrings":[].
    if (equationStrings) {
        json["equationStrings"] = *equationStrings;
    }
    return json.dump();
}

platform::Result<GameSave> GameSave::FromJson(std::string_view text) {
    auto fail = [](std::string why) { return platform::Result<GameSave>::Error(std::move(why)); };
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        return fail("it is not JSON");
    }
    if (!json.is_object()) {
        return fail("it is not a JSON object");
    }
    GameSave save;
    auto it = json.find("equationStrings");
    // A missing or null list is a valid save without a board, not an error.
    if (it == json.end() || it->is_null()) {
        return save;
    }
    if (!it->is_array()) {
        return fail("\"equationStrings\" is not an array");
    }
    // Collected apart from the save, so a bad element yields an error and no partial list.
    std::vector<std::string> strings;
    for (const auto& element : *it) {
        if (!element.is_string()) {
            return fail("\"equationStrings\" holds something other than text");
        }
        strings.push_back(element.get<std::string>());
    }
    save.equationStrings = std::move(strings);
    return save;
}

}  // namespace sumcross
