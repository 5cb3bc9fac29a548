/*
 * Sends events through the static analytics calls and checks what arrives in the file and at an
 * observer. The file is read only after Close, which has to have written everything sent before
 * it, while the observer test opens no directory at all.
 */
#include "platform/services/Analytics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "TempDir.h"

TEST(Analytics, EveryEventSentBeforeCloseIsWrittenAsOneJsonLine) {
    testsupport::TempDir dir;
    platform::Analytics::Open(dir.path());
    for (int i = 0; i < 500; ++i) {
        platform::Analytics::CustomEvent("GameCompleted", {{"levelId", "÷" + std::to_string(i)}});
    }
    platform::Analytics::CustomEvent("LevelCompleted", {{"levelId", "+ +1"}});
    platform::Analytics::Close();

    std::ifstream in(dir.path() / "analytics.jsonl");
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) {
        // parse throws on a broken line, so a partly written or interleaved event fails the test
        // here.
        lines.push_back(nlohmann::json::parse(line));
    }
    ASSERT_EQ(lines.size(), 501u);
    EXPECT_EQ(lines[0]["event"], "GameCompleted");
    EXPECT_EQ(lines[0]["levelId"], "÷0");
    EXPECT_EQ(lines[500]["event"], "LevelCompleted");
    EXPECT_EQ(lines[500]["levelId"], "+ +1");
    const std::string time = lines[500]["time"];
    // Twenty characters ending in Z fit a UTC time to the second, such as YYYY-MM-DDThh:mm:ssZ.
    EXPECT_EQ(time.size(), 20u);
    EXPECT_EQ(time.back(), 'Z');
}

TEST(Analytics, ObserverSeesEventsEvenWithoutAFile) {
    std::vector<std::string> seen;
    platform::Analytics::SetObserver(
        [&](std::string_view e, const platform::Analytics::EventData& d) {
            seen.push_back(std::string(e) + ":" + d.at("levelId"));
        });
    platform::Analytics::CustomEvent("GameCompleted", {{"levelId", "+1"}});
    // The observer is held statically and refers to the local `seen`, so it has to be removed
    // before this test returns.
    platform::Analytics::SetObserver(nullptr);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "GameCompleted:+1");
}
