#pragma once
// A real preference store in a fresh temporary directory, open for one test.

#include <gtest/gtest.h>

#include "../TempDir.h"
#include "game/LastGameState.h"
#include "game/LevelManager.h"
#include "platform/store/PlayerPrefs.h"

namespace testsupport {

class ProgressFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::PlayerPrefs::Open(dir.path());
        sumcross::LevelManager::currentLevel = nullptr;
        sumcross::LastGameState::wonLevel.reset();
    }
    void TearDown() override { platform::PlayerPrefs::Close(); }
    void Reopen() {
        platform::PlayerPrefs::Close();
        platform::PlayerPrefs::Open(dir.path());
    }

    TempDir dir;
};

}  // namespace testsupport
