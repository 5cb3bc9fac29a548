#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(Log, SinkCapturesLevelAndMessageAndRestores) {
    std::vector<std::pair<platform::LogLevel, std::string>> lines;
    auto previous = platform::SetLogSink(
        [&](platform::LogLevel level, std::string_view msg) { lines.emplace_back(level, msg); });
    platform::LogWarning("careful");
    platform::LogError("broken");
    platform::SetLogSink(std::move(previous));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].first, platform::LogLevel::Warning);
    EXPECT_EQ(lines[0].second, "careful");
    EXPECT_EQ(lines[1].first, platform::LogLevel::Error);
}
