/*
 * Turns a placement into JSON and back, and stores it under the key of the board being played.
 * Loading goes through stages that each may reject the text: its shape, the board it was made on,
 * its cells, and the number of tiles of each character. Only a placement that passes them all is
 * tested for being a win, in which case one cell is left out. A rejected placement is logged and
 * reported as none, but its stored text is not deleted here.
 */
#include "game/BoardPlacement.h"

#include <charconv>
#include <map>
#include <nlohmann/json.hpp>

#include "game/LevelDef.h"
#include "game/PlayedBoard.h"
#include "game/UserData.h"
#include "platform/core/Log.h"
#include "platform/eval/ExpressionEvaluator.h"
#include "platform/store/PlayerPrefs.h"

namespace sumcross {

namespace {

// The cell's key in the JSON object, such as "3,4"; ParseCell reads the same form back.
std::string CellName(GridCell cell) {
    return std::to_string(cell.x) + "," + std::to_string(cell.y);
}

std::optional<GridCell> ParseCell(std::string_view name) {
    const size_t comma = name.find(',');
    if (comma == std::string_view::npos) {
        return std::nullopt;
    }
    GridCell cell;
    const std::string_view xs = name.substr(0, comma);
    const std::string_view ys = name.substr(comma + 1);
    const auto rx = std::from_chars(xs.data(), xs.data() + xs.size(), cell.x);
    const auto ry = std::from_chars(ys.data(), ys.data() + ys.size(), cell.y);
    // Both numbers must use up their whole part. "3,4" passes, while "3,4,5" fails because reading
    // the second number stops at the next comma, and "3," fails because there is no number to
    // read.
    if (rx.ec != std::errc() || rx.ptr != xs.data() + xs.size() || ry.ec != std::errc() ||
        ry.ptr != ys.data() + ys.size()) {
        return std::nullopt;
    }
    return cell;
}

// True when `cells` fills every equation of `board` on `level` and every one reads true: the
// board as the player would win it.
bool WouldWin(const LevelDef& level, const std::vector<std::string>& board,
              const SymbolMap& cells) {
    // Must come first: the loop below uses the same index for the board's strings and the level's
    // equations.
    if (board.size() != level.equations.size()) {
        return false;
    }
    for (size_t i = 0; i < board.size(); ++i) {
        std::string text;
        for (size_t c = 0; c < board[i].size(); ++c) {
            // The text is built from the placed characters, not from the board's own string, so
            // another arrangement that reads true counts as a win too. One empty cell is enough to
            // rule a win out.
            const std::optional<char> symbol =
                cells.Get(level.equations[i].CellOf(static_cast<int32_t>(c)));
            if (!symbol) {
                return false;
            }
            text.push_back(*symbol);
        }
        if (!platform::ExpressionEvaluator::Evaluate(text).IsTrue()) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string BoardPlacement::Key(std::string_view levelId) {
    return std::string("level.").append(levelId).append(".placement");
}

std::string BoardPlacement::ToJson(const std::vector<std::string>& board, const SymbolMap& cells) {
    nlohmann::json json;
    json["board"] = board;
    // Set explicitly so that a placement without cells is written as {} and not as null, which
    // FromJson would refuse.
    json["cells"] = nlohmann::json::object();
    for (const auto& [cell, symbol] : cells) {
        json["cells"][CellName(cell)] = std::string(1, symbol);
    }
    return json.dump();
}

std::optional<std::pair<std::vector<std::string>, SymbolMap>> BoardPlacement::FromJson(
    std::string_view text, std::string* error) {
    // With exceptions turned off, malformed text gives a discarded value, which is tested below.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    auto fail = [error](const std::string& why) {
        if (error != nullptr) {
            *error = why;
        }
        return std::nullopt;
    };
    if (json.is_discarded() || !json.is_object()) {
        return fail("not a JSON object");
    }
    const auto board = json.find("board");
    const auto cells = json.find("cells");
    if (board == json.end() || !board->is_array() || cells == json.end() || !cells->is_object()) {
        return fail("no \"board\" array or no \"cells\" object");
    }
    std::pair<std::vector<std::string>, SymbolMap> result;
    for (const nlohmann::json& s : *board) {
        if (!s.is_string()) {
            return fail("an equation of \"board\" is not a string");
        }
        result.first.push_back(s.get<std::string>());
    }
    for (const auto& [name, symbol] : cells->items()) {
        const std::optional<GridCell> cell = ParseCell(name);
        if (!cell) {
            return fail("cell " + platform::QuoteForLog(name) + " is not \"x,y\"");
        }
        // The size is counted in bytes, so a character that takes several bytes in UTF-8 is
        // refused as well.
        if (!symbol.is_string() || symbol.get<std::string>().size() != 1) {
            return fail("cell " + platform::QuoteForLog(name) + " does not hold one character");
        }
        result.second.Set(*cell, symbol.get<std::string>()[0]);
    }
    return result;
}

void BoardPlacement::Store(const std::vector<std::string>& board, const SymbolMap& cells) {
    const std::string key = PlayedBoard::PlacementKey();
    // An empty placement carries nothing to restore, so its key is removed instead of storing an
    // empty object.
    if (cells.Empty()) {
        platform::PlayerPrefs::DeleteKey(key);
    } else {
        platform::PlayerPrefs::SetString(key, ToJson(board, cells));
    }
    // Flushed on each store, so the placement does not wait for a later save.
    platform::PlayerPrefs::Flush();
}

void BoardPlacement::Delete() {
    platform::PlayerPrefs::DeleteKey(PlayedBoard::PlacementKey());
    platform::PlayerPrefs::Flush();
}

std::optional<SymbolMap> BoardPlacement::Load(const LevelDef& level,
                                              const std::vector<std::string>& board) {
    const std::string text = platform::PlayerPrefs::GetString(PlayedBoard::PlacementKey(), "");
    if (text.empty()) {
        return std::nullopt;
    }
    auto ignore = [](const std::string& why) {
        platform::LogWarningOnce("Stored placement of " + PlayedBoard::Description() +
                                 " is ignored: " + why);
        return std::nullopt;
    };
    std::string error;
    auto parsed = FromJson(text, &error);
    if (!parsed) {
        return ignore(error);
    }
    // Compares the strings and their order. The same cell may hold another character on another
    // board, so the cells alone could not show that the placement belongs here.
    if (parsed->first != board) {
        return ignore("it was made on another board");
    }
    // Counting over the map of cells, not over the strings, counts a cell shared by two equations
    // once, as it holds one tile.
    const SymbolMap solution = CreateSymbolsMap(level, board);
    std::map<char, int> available;
    for (const auto& [cell, symbol] : solution) {
        ++available[symbol];
    }
    for (const auto& [cell, symbol] : parsed->second) {
        if (!solution.Contains(cell)) {
            return ignore("cell " + platform::QuoteForLog(CellName(cell)) + " is not on the board");
        }
        // A character the board lacks starts at 0 and drops to -1 at once. With two tiles of "2",
        // the third "2" placed gives -1 and rejects the placement.
        if (--available[symbol] < 0) {
            return ignore("more " + platform::QuoteForLog(std::string(1, symbol)) +
                          " tiles than the board has");
        }
    }
    if (WouldWin(level, board, parsed->second)) {
        // A win comes from a move, never from a start: the last cell placed stays empty.
        SymbolMap allButOne;
        // Copies every entry but the last in the map's order. Writing the bound as i + 1 avoids
        // the unsigned wrap that Size() - 1 would have at size 0.
        for (size_t i = 0; i + 1 < parsed->second.Size(); ++i) {
            const auto& [cell, symbol] = *(parsed->second.begin() + static_cast<std::ptrdiff_t>(i));
            allButOne.Set(cell, symbol);
        }
        platform::LogInfo("Stored placement of " + PlayedBoard::Description() +
                          " would win as it is; one tile is left loose");
        return allButOne;
    }
    // The map is a member of a local object, so without the explicit move it would be copied.
    return std::move(parsed->second);
}

}  // namespace sumcross
