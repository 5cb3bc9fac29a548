/*
 * Checks where the ads game id comes from: a value set in code goes before the environment
 * variable, and that before the default.
 */
#include "game/GameSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>

using sumcross::GameSettings;

TEST(GameSettings, AdsGameIdComesFromTheOptionThenTheEnvironmentThenTheDefault) {
    ::unsetenv(GameSettings::ADS_GAME_ID_ENV);
    GameSettings::SetAdsGameId(std::nullopt);
    EXPECT_EQ(GameSettings::AdsGameId(), GameSettings::DEFAULT_ADS_GAME_ID);
    EXPECT_EQ(GameSettings::AdsGameId().size(), 7u);

    ::setenv(GameSettings::ADS_GAME_ID_ENV, "7654321", 1);
    EXPECT_EQ(GameSettings::AdsGameId(), "7654321");
    GameSettings::SetAdsGameId("1112223");
    EXPECT_EQ(GameSettings::AdsGameId(), "1112223");

    // The option and the environment belong to the whole process, so both are cleared for later
    // tests.
    GameSettings::SetAdsGameId(std::nullopt);
    ::unsetenv(GameSettings::ADS_GAME_ID_ENV);
}
