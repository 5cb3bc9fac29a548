/*
 * Turns a solve record into one JSON line and back. ToJson writes the time as exact decimal text;
 * FromJson checks a parsed line field by field and gives up at the first one that does not hold,
 * passing the reason through its fail helper. The record itself keeps the time as whole tenths, so
 * just the JSON holds a decimal number.
 */
#include "game/SolveRecord.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "game/graded/CivilDate.h"
#include "game/graded/Tier.h"

namespace sumcross {

namespace {

constexpr std::string_view ENDLESS_PREFIX = "endless:";

bool KnownMode(std::string_view mode) {
    if (mode == "level" || mode == "daily") {
        return true;
    }
    return mode.starts_with(ENDLESS_PREFIX) &&
           ParseTier(mode.substr(ENDLESS_PREFIX.size())).has_value();
}

}  // namespace

// 1512 splits into 151 and 2, giving "151.2". Needs zero or more, since a negative remainder would
// bring its own sign.
std::string FormatTenths(int64_t tenths) {
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

// For level and daily the view points into `mode`, so it must not outlive the record or a change
// of its mode.
std::string_view SolveRecord::Family() const {
    return mode.starts_with(ENDLESS_PREFIX) ? std::string_view("endless") : std::string_view(mode);
}

std::string SolveRecord::ToJson() const {
    nlohmann::ordered_json json;
    json["mode"] = mode;
    if (mode == "level") {
        json["level"] = level;
    }
    json["date"] = date;
    // A placeholder the exact decimal text replaces: a double would print 151.20000000000002.
    json["seconds"] = "@";
    json["moves"] = moves;
    json["hints"] = hints;
    // The replace handler swaps invalid UTF-8 for a replacement character, where the default
    // handler would throw.
    std::string text = json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Quotes inside values are dumped escaped, so a field's text cannot match this pattern. The 13
    // below is the pattern's length.
    const size_t at = text.find("\"seconds\":\"@\"");
    text.replace(at, 13, "\"seconds\":" + FormatTenths(tenths));
    return text;
}

std::optional<SolveRecord> SolveRecord::FromJson(std::string_view line, std::string* why) {
    auto fail = [&](std::string reason) -> std::optional<SolveRecord> {
        if (why != nullptr) {
            *why = std::move(reason);
        }
        return std::nullopt;
    };
    const nlohmann::json json = nlohmann::json::parse(line, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        return fail("not a JSON object");
    }
    auto text = [&](const char* name) -> std::optional<std::string> {
        const auto it = json.find(name);
        if (it == json.end() || !it->is_string()) {
            return std::nullopt;
        }
        return it->get<std::string>();
    };
    auto count = [&](const char* name) -> std::optional<int32_t> {
        const auto it = json.find(name);
        if (it == json.end() || !it->is_number_integer()) {
            return std::nullopt;
        }
        // An unsigned number beyond int64 turns negative here and fails the range check; 19.0 is a
        // float and was turned away above.
        const int64_t value = it->get<int64_t>();
        if (value < 0 || value > MAX_COUNT) {
            return std::nullopt;
        }
        return static_cast<int32_t>(value);
    };
    SolveRecord record;
    const auto mode = text("mode");
    if (!mode || !KnownMode(*mode)) {
        return fail("no known \"mode\"");
    }
    record.mode = *mode;
    if (record.mode == "level") {
        const auto level = text("level");
        if (!level || level->empty()) {
            return fail("a level's solve without its \"level\"");
        }
        record.level = *level;
    }
    const auto date = text("date");
    if (!date || !ParseCivilDate(*date)) {
        return fail("no real \"date\"");
    }
    record.date = *date;
    const auto seconds = json.find("seconds");
    if (seconds == json.end() || !seconds->is_number()) {
        return fail("no \"seconds\"");
    }
    const double s = seconds->get<double>();
    // Written as a negation so that NaN fails too, and done before llround so the product fits.
    if (!(s >= 0) || s * 10 > static_cast<double>(MAX_TENTHS)) {
        return fail("\"seconds\" out of range");
    }
    // Rounding removes the binary error of the product, so "151.2" reads back as 1512.
    record.tenths = std::llround(s * 10);
    const auto moves = count("moves");
    const auto hints = count("hints");
    if (!moves || !hints) {
        return fail("\"moves\" or \"hints\" missing or out of range");
    }
    record.moves = *moves;
    record.hints = *hints;
    return record;
}

}  // namespace sumcross
