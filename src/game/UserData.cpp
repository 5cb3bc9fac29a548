/*
 * Maps the player's progress, statistics texts and mode texts to keys of the preference store.
 * Getters read the store on each call and supply a default for an absent key; setters write or
 * delete and then flush. Changes that belong together go through Apply as one batch. Level setters
 * find their key through GetCurrentLevel, so the current level must be set before them.
 */
#include "game/UserData.h"

#include "game/BoardPlacement.h"
#include "game/LevelDef.h"
#include "game/LevelsData.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"

namespace sumcross {

namespace {
constexpr std::string_view CURRENT_LEVEL_KEY = "currentLevel";
}

std::string UserData::WinsKey(std::string_view levelId) {
    return std::string("level.").append(levelId).append(".wins");
}

std::string UserData::SaveKey(std::string_view levelId) {
    return std::string("level.").append(levelId).append(".save");
}

std::string UserData::GetCurrentLevel() {
    // Needs a catalogue with at least one level. The fallback is returned without being stored.
    const std::string fallback = LevelsData::GetAllLevels().front()->levelId;
    return platform::PlayerPrefs::GetString(CURRENT_LEVEL_KEY, fallback);
}

void UserData::SetCurrentLevel(std::string_view currentLevel) {
    platform::PlayerPrefs::SetString(CURRENT_LEVEL_KEY, currentLevel);
    platform::PlayerPrefs::Flush();
}

std::int32_t UserData::GetLevelWins(std::string_view levelId) {
    const std::int32_t wins = platform::PlayerPrefs::GetInt(WinsKey(levelId), 0);
    if (wins < 0) {
        // Only a damaged or hand-edited store holds one; counting on from it would lock the
        // level again.
        platform::LogWarningOnce("Stored win count of level " + platform::QuoteForLog(levelId) +
                                 " is negative (" + std::to_string(wins) + "); reading it as 0");
        // The negative count stays in the store; it is just read as 0.
        return 0;
    }
    return wins;
}

// Replaces the count outright, whereas CountWin adds to the stored one.
void UserData::SetLevelWins(std::int32_t levelWins) {
    platform::PlayerPrefs::SetInt(WinsKey(GetCurrentLevel()), levelWins);
    platform::PlayerPrefs::Flush();
}

void UserData::CountWin() {
    // Read once, so that the win and both deletions address the same level.
    const std::string level = GetCurrentLevel();
    platform::PlayerPrefs::Apply({platform::PreferenceWrite::Increment(WinsKey(level)),
                                  platform::PreferenceWrite::Delete(SaveKey(level)),
                                  platform::PreferenceWrite::Delete(BoardPlacement::Key(level))});
    platform::PlayerPrefs::Flush();
}

std::string UserData::GetGameSaveText(std::string_view levelId) {
    return platform::PlayerPrefs::GetString(SaveKey(levelId), "");
}

std::optional<GameSave> UserData::GetGameSave(std::string_view levelId) {
    const std::string text = GetGameSaveText(levelId);
    // An empty text counts as no board, the same as an absent key.
    if (text.empty()) {
        return std::nullopt;
    }
    const platform::Result<GameSave> save = GameSave::FromJson(text);
    if (save) {
        return *save;
    }
    platform::LogWarningOnce("Stored board of level " + platform::QuoteForLog(levelId) +
                             " cannot be read (" + save.error() + ")");
    // An empty save instead of none lets the caller tell a board that cannot be read from a level
    // without one.
    return GameSave{};
}

void UserData::SetGameSave(const std::optional<GameSave>& gameSave) {
    const std::string key = SaveKey(GetCurrentLevel());
    if (gameSave) {
        platform::PlayerPrefs::SetString(key, gameSave->ToJson());
    } else {
        platform::PlayerPrefs::DeleteKey(key);
    }
    platform::PlayerPrefs::Flush();
}

// An absent key reads as 0, so the answer is no until SetPlacedATile has stored its 1.
bool UserData::HasPlacedATile() {
    return platform::PlayerPrefs::GetInt(PLACED_A_TILE_KEY, 0) != 0;
}

void UserData::SetPlacedATile() {
    platform::PlayerPrefs::SetInt(PLACED_A_TILE_KEY, 1);
    platform::PlayerPrefs::Flush();
}

std::string UserData::GetStatsText(std::string_view key) {
    return platform::PlayerPrefs::GetString(key, "");
}

// The texts are copied into the batch, so the views need to last just for this call. Deletions are
// queued after the writes, so a key should not stand in both lists.
void UserData::SetStatsTexts(
    std::initializer_list<std::pair<std::string_view, std::string_view>> texts,
    const std::vector<std::string>& gone) {
    platform::PreferenceBatch writes;
    for (const auto& [key, text] : texts) {
        writes.push_back(platform::PreferenceWrite::Set(std::string(key), std::string(text)));
    }
    for (const std::string& key : gone) {
        writes.push_back(platform::PreferenceWrite::Delete(key));
    }
    platform::PlayerPrefs::Apply(std::move(writes));
    platform::PlayerPrefs::Flush();
}

// Mode "endless:hard" with part "x" gives "mode.endless:hard.x"; both are joined in unchanged.
std::string UserData::ModeKey(std::string_view mode, std::string_view part) {
    return std::string("mode.").append(mode).append(".").append(part);
}

std::string UserData::GetModeText(std::string_view mode, std::string_view part) {
    return platform::PlayerPrefs::GetString(ModeKey(mode, part), "");
}

void UserData::SetModeText(std::string_view mode, std::string_view part, std::string_view text) {
    // GetModeText gives "" for an absent key, so deleting reads back the same as storing an empty
    // text and leaves no key behind.
    if (text.empty()) {
        platform::PlayerPrefs::DeleteKey(ModeKey(mode, part));
    } else {
        platform::PlayerPrefs::SetString(ModeKey(mode, part), text);
    }
    platform::PlayerPrefs::Flush();
}

}  // namespace sumcross
