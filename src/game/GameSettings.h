#pragma once
// Settings of the build that are not game rules: they may differ between builds or players.

#include <optional>
#include <string>

namespace sumcross {

class GameSettings {
public:
    /// The game's identifier at the advertising service (seven digits, issued by the service).
    /// From, in order: SetAdsGameId (the --ads-game-id option), the SUMCROSS_ADS_GAME_ID
    /// environment variable, the build's default. A credential: never log it.
    static std::string AdsGameId();
    static void SetAdsGameId(std::optional<std::string> id) { adsGameIdOverride_ = std::move(id); }

    static constexpr const char* DEFAULT_ADS_GAME_ID = "3701542";
    static constexpr const char* ADS_GAME_ID_ENV = "SUMCROSS_ADS_GAME_ID";

private:
    static inline std::optional<std::string> adsGameIdOverride_;
};

}  // namespace sumcross
