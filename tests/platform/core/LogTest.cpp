/*
 * Checks what reaches the log: level and text through a replaceable sink, outside text quoted with
 * escapes and a length limit, and repeated warnings written once. The sink is shared state, so a
 * test that replaces it puts the previous one back before it ends.
 */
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
    // Restored before the assertions, since a failing ASSERT returns at once and would leave a
    // sink that refers to the dead local vector.
    platform::SetLogSink(std::move(previous));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].first, platform::LogLevel::Warning);
    EXPECT_EQ(lines[0].second, "careful");
    EXPECT_EQ(lines[1].first, platform::LogLevel::Error);
}

TEST(Log, QuotedOutsideTextIsCutWithItsLength) {
    EXPECT_EQ(platform::QuoteForLog("+1"), "\"+1\"");
    const std::string exact(platform::MAX_QUOTED_BYTES, 'a');
    // Text of exactly the limit is quoted whole, without the ellipsis or a byte count.
    EXPECT_EQ(platform::QuoteForLog(exact), "\"" + exact + "\"");
    const std::string huge(1'000'000, 'b');
    EXPECT_EQ(platform::QuoteForLog(huge),
              "\"" + std::string(platform::MAX_QUOTED_BYTES, 'b') + "\u2026\" (1000000 bytes)");
    // A cut never splits a two-byte sign: the whole sign goes.
    const std::string signs = std::string(platform::MAX_QUOTED_BYTES - 1, 'c') + "\u00f7\u00f7";
    // The first sign would take bytes 200 and 201 with a limit of 200, so only the 199 letters
    // stay. The count in brackets is that of the full text: 199 + 4 = 203.
    EXPECT_EQ(platform::QuoteForLog(signs),
              "\"" + std::string(platform::MAX_QUOTED_BYTES - 1, 'c') + "\u2026\" (" +
                  std::to_string(signs.size()) + " bytes)");
}

TEST(Log, QuotedOutsideTextKeepsTheLineWholeAndTheTerminalUntouched) {
    const struct {
        const char* text;
        const char* quoted;
    } cases[] = {
        {"plain ÷", "\"plain ÷\""},
        {"two\nlines", "\"two\\nlines\""},
        {"\x1b[31mred\x1b[0m", "\"\\x1b[31mred\\x1b[0m\""},
        {"tab\there\rcr", "\"tab\\there\\rcr\""},
        {"say \"hi\" \\ back", "\"say \\\"hi\\\" \\\\ back\""},
        {"\x7f\x01", "\"\\x7f\\x01\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::QuoteForLog(c.text), c.quoted) << c.text;
    }
    // The cut counts the text's own bytes, not the escapes.
    const std::string bells(platform::MAX_QUOTED_BYTES + 1, '\a');
    std::string escaped;
    for (size_t i = 0; i < platform::MAX_QUOTED_BYTES; ++i) {
        escaped += "\\x07";
    }
    // All 200 kept bytes grow to four characters each, 800 in total, yet the cut comes after byte
    // 200 of the 201.
    EXPECT_EQ(platform::QuoteForLog(bells), "\"" + escaped + "\u2026\" (201 bytes)");
}

TEST(Log, AWarningRepeatedWordForWordIsWrittenOnce) {
    std::vector<std::string> lines;
    auto previous = platform::SetLogSink(
        [&](platform::LogLevel, std::string_view msg) { lines.emplace_back(msg); });
    for (int frame = 0; frame < 300; ++frame) {
        platform::LogWarningOnce("Stored theme \"neon\" is not light or dark (log test)");
    }
    platform::LogWarningOnce("Stored theme \"glow\" is not light or dark (log test)");
    platform::SetLogSink(std::move(previous));
    // One line for the 300 equal warnings and one for the text that differs in a single word.
    EXPECT_EQ(lines.size(), 2u);
}
