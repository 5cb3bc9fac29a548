/*
 * Works the identifier out anew on each call, passing over an override or environment variable
 * that is set but empty.
 */
#include "game/GameSettings.h"

#include <cstdlib>

namespace sumcross {

std::string GameSettings::AdsGameId() {
    if (adsGameIdOverride_ && !adsGameIdOverride_->empty()) {
        return *adsGameIdOverride_;
    }
    if (const char* env = std::getenv(ADS_GAME_ID_ENV); env != nullptr && *env != '\0') {
        return env;
    }
    return DEFAULT_ADS_GAME_ID;
}

}  // namespace sumcross
