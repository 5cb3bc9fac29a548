/*
 * Starts boards that lie outside the level catalogue. LoadDaily builds one from today's date and
 * LoadEndless from the tier's stored seed; both hand it to Play, which sets currentBoard and loads
 * the default scene. EndlessSeed creates a missing seed, and LoadNextEndless advances it.
 */
#include "game/ModeManager.h"

#include <charconv>
#include <ctime>
#include <string>

#include "game/LevelManager.h"
#include "game/UserData.h"
#include "game/graded/BoardGenerator.h"
#include "game/graded/DailyBoard.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"

namespace sumcross {

namespace {

std::optional<CivilDate> todayOverride;

constexpr std::string_view SEED_PART = "seed";

void Play(ModeBoard board) {
    ModeManager::currentBoard = std::move(board);
    // Keeps a level and a mode board from being current together, as LoadLevel does from its side.
    LevelManager::currentLevel = nullptr;
    platform::SceneManager::LoadScene(LevelManager::DEFAULT_SCENE);
}

// The whole text must be an unsigned decimal number that fits 64 bits: "12" gives 12, while "",
// "-1" and "12x" give none.
std::optional<uint64_t> ParseSeed(const std::string& text) {
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

CivilDate ModeManager::Today() {
    if (todayOverride) {
        return *todayOverride;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 125 and 0 mean January 2025.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void ModeManager::OverrideToday(std::optional<CivilDate> date) {
    todayOverride = date;
}

void ModeManager::LoadDaily() {
    // Read once, so the stored date and the board agree even if midnight passes meanwhile.
    const CivilDate today = Today();
    Play(ModeBoard::Of(PlayMode{}, today, DailyBoard(today)));
}

void ModeManager::LoadEndless(Tier tier) {
    const PlayMode mode{.daily = false, .tier = tier};
    Play(ModeBoard::Of(mode, Today(), GenerateBoard(tier, EndlessSeed(tier))));
}

void ModeManager::LoadNextEndless() {
    if (!currentBoard || currentBoard->mode.daily) {
        return;
    }
    // Copied because LoadEndless replaces currentBoard.
    const PlayMode mode = currentBoard->mode;
    // Must be stored before LoadEndless, which reads the seed back through EndlessSeed.
    UserData::SetModeText(mode.Name(), SEED_PART, std::to_string(currentBoard->seed + 1));
    LoadEndless(mode.tier);
}

void ModeManager::Load(PlayMode mode) {
    if (mode.daily) {
        LoadDaily();
    } else {
        LoadEndless(mode.tier);
    }
}

// A missing or unreadable seed is replaced by joining two draws: 5 and 3 give 5 × 4 + 3 = 23.
uint64_t ModeManager::EndlessSeed(Tier tier) {
    const PlayMode mode{.daily = false, .tier = tier};
    const std::string stored = UserData::GetModeText(mode.Name(), SEED_PART);
    if (const std::optional<uint64_t> seed = ParseSeed(stored)) {
        return *seed;
    }
    if (!stored.empty()) {
        platform::LogWarning("Stored endless seed of " + mode.Name() + " " +
                             platform::QuoteForLog(stored) + " is not a number; starting anew");
    }
    // 32 bits: room for a lifetime of boards before the sequence wraps.
    const uint64_t seed = static_cast<uint32_t>(platform::Random::Range(0, 1 << 30)) * 4ULL +
                          static_cast<uint64_t>(platform::Random::Range(0, 4));
    // Stored at once, so starting the tier again gives the same seed until LoadNextEndless moves
    // it on.
    UserData::SetModeText(mode.Name(), SEED_PART, std::to_string(seed));
    return seed;
}

}  // namespace sumcross
