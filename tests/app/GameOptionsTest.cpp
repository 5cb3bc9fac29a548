// Parsing the game's command line: every option in both spellings, and the mistakes a user makes.
#include "app/GameOptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace sumcross {
namespace {

// Runs ParseCommandLine over two tables of argument lists, one that has to parse and one that has
// to be refused. A row brings its name, its arguments and its expectation: a callback over the
// parsed options for good rows, a piece of the error text for bad ones. Both suites pass
// GAME_OPTIONS, so the rows test that table and the parser together. Rows share no state and may
// run in any order. A row's name becomes part of the test's name, so it must be unique in its
// suite and made of letters and digits.
struct GoodCase {
    const char* name;
    std::vector<std::string> args;
    std::function<void(const GameOptions&)> check;
};

// GoogleTest finds this by the parameter's type, so it has to stay in the same namespace as the
// struct. Without it a failing row would be shown as raw bytes.
void PrintTo(const GoodCase& c, std::ostream* os) {
    *os << c.name;
}

class GoodOptions : public ::testing::TestWithParam<GoodCase> {};

TEST_P(GoodOptions, Parse) {
    const platform::Result<GameOptions> result = ParseCommandLine(GetParam().args, GAME_OPTIONS);
    // Fatal on purpose: the next line dereferences the result, which holds options only after a
    // successful parse.
    ASSERT_TRUE(result) << result.error();
    GetParam().check(*result);
}

// When an option is given twice, the later value stands: "--seed 0" followed by
// "--seed=18446744073709551615" ends as UINT64_MAX, and the 0 only has to be accepted, since a
// refusal would fail the row. A value after a space may begin with a dash, so "--level -1" gives
// the level "-1".
INSTANTIATE_TEST_SUITE_P(
    Cases, GoodOptions,
    ::testing::Values(
        GoodCase{"Defaults",
                 {},
                 [](const GameOptions& o) {
                     EXPECT_FALSE(o.headless);
                     EXPECT_EQ(o.frames, 0);
                     EXPECT_EQ(o.width, 540);
                     EXPECT_EQ(o.height, 960);
                     EXPECT_TRUE(o.screenshot.empty());
                     // Unset is a state of its own here, different from empty: a bare --autoplay
                     // below gives a set but empty string, while without the option there is none
                     // at all.
                     EXPECT_FALSE(o.dataDir);
                     EXPECT_FALSE(o.level);
                     EXPECT_TRUE(o.analytics);
                     EXPECT_FALSE(o.autoplay);
                     EXPECT_FALSE(o.ads);
                     EXPECT_FALSE(o.adsGameId);
                     EXPECT_FALSE(o.help);
                     EXPECT_EQ(o.renderer, platform::RendererChoice::Auto);
                     EXPECT_FALSE(o.seed);
                 }},
        GoodCase{"EverythingSeparateValues",
                 {"--headless", "--frames", "3", "--screenshot", "out.png", "--size", "300x400",
                  "--data-dir", "/tmp/d", "--level", "×2", "--no-analytics", "--ads", "never",
                  "--ads-game-id", "12345", "--renderer", "gpu"},
                 [](const GameOptions& o) {
                     EXPECT_EQ(o.renderer, platform::RendererChoice::Gpu);
                     EXPECT_TRUE(o.headless);
                     EXPECT_EQ(o.frames, 3);
                     EXPECT_EQ(o.screenshot, "out.png");
                     EXPECT_EQ(o.width, 300);
                     EXPECT_EQ(o.height, 400);
                     EXPECT_EQ(o.dataDir, std::filesystem::path("/tmp/d"));
                     // The level id is compared byte for byte, so a sign outside ASCII has to come
                     // through the parser unchanged.
                     EXPECT_EQ(o.level, "×2");
                     EXPECT_FALSE(o.analytics);
                     EXPECT_EQ(o.ads, AdsMode::Never);
                     EXPECT_EQ(o.adsGameId, "12345");
                 }},
        GoodCase{
            "ValuesAfterEquals",
            {"--frames=7", "--size=720x1280", "--level=+ +1", "--ads=fail", "--renderer=software"},
            [](const GameOptions& o) {
                EXPECT_EQ(o.renderer, platform::RendererChoice::Software);
                EXPECT_EQ(o.frames, 7);
                EXPECT_EQ(o.width, 720);
                EXPECT_EQ(o.height, 1280);
                // The space belongs to the value: the arguments arrive already split, and the
                // parser must not split them again.
                EXPECT_EQ(o.level, "+ +1");
                EXPECT_EQ(o.ads, AdsMode::Fail);
            }},
        GoodCase{"BareAutoplayLeavesTheNextOptionAlone",
                 {"--autoplay", "--headless"},
                 [](const GameOptions& o) {
                     // The mode of --autoplay is taken only after an equals sign. If it also took
                     // the next word, "--headless" would become the mode and the expectation below
                     // would fail.
                     EXPECT_EQ(o.autoplay, "");
                     EXPECT_TRUE(o.headless);
                 }},
        GoodCase{"AutoplayWithMode",
                 {"--autoplay=hints", "--ads=ready"},
                 [](const GameOptions& o) {
                     EXPECT_EQ(o.autoplay, "hints");
                     EXPECT_EQ(o.ads, AdsMode::Ready);
                 }},
        GoodCase{"LevelIdThatLooksLikeAnOptionValue",
                 {"--level", "-1"},
                 [](const GameOptions& o) { EXPECT_EQ(o.level, "-1"); }},
        GoodCase{"SeedsAtBothEndsOfTheRange",
                 {"--seed", "0", "--seed=18446744073709551615"},
                 [](const GameOptions& o) { EXPECT_EQ(o.seed, UINT64_MAX); }},
        GoodCase{"ThemeForOneRun",
                 {"--theme", "dark", "--theme=light"},
                 [](const GameOptions& o) { EXPECT_EQ(o.theme, ThemeName::Light); }},
        GoodCase{"NoThemeKeepsTheStoredOne",
                 {"--headless"},
                 [](const GameOptions& o) { EXPECT_FALSE(o.theme); }},
        GoodCase{"LaterOverridesEarlier",
                 {"--frames", "2", "--frames", "5"},
                 [](const GameOptions& o) { EXPECT_EQ(o.frames, 5); }},
        GoodCase{"Help", {"--headless", "-h"}, [](const GameOptions& o) { EXPECT_TRUE(o.help); }}),
    [](const auto& info) { return info.param.name; });

struct BadCase {
    const char* name;
    std::vector<std::string> args;
    const char* mentions;  // the message names what is wrong
};

void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

class BadOptions : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadOptions, AreRefusedWithAMessage) {
    const platform::Result<GameOptions> result = ParseCommandLine(GetParam().args, GAME_OPTIONS);
    // The error text may be read only from a failed result, so a row that parses stops here.
    ASSERT_FALSE(result);
    // Only a fragment is searched for, so the wording around it can change without touching the
    // table.
    EXPECT_NE(result.error().find(GetParam().mentions), std::string::npos) << result.error();
}

// Rows sit just past the limits: 18446744073709551616 is one more than the largest seed the good
// rows accept, and 99999999999 does not fit a 32-bit frame count. "3x", "540x" and "0x10" show
// that a number followed by other text is refused rather than cut short. An empty value is refused
// in both spellings, as "--level=" and as "--data-dir" with an empty word. Fragments with escaped
// quotes require the message to repeat the user's value in quotes.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadOptions,
    ::testing::Values(
        BadCase{"UnknownOption", {"--fullscreen"}, "--fullscreen"},
        BadCase{"UnknownTheme", {"--theme", "sepia"}, "--theme must be light or dark"},
        BadCase{"Positional", {"--headless", "extra"}, "extra"},
        BadCase{"MissingValue", {"--frames"}, "--frames needs a value"},
        BadCase{"ZeroFrames", {"--frames", "0"}, "\"0\""},
        BadCase{"NegativeFrames", {"--frames=-3"}, "\"-3\""},
        BadCase{"FramesNotANumber", {"--frames", "3x"}, "\"3x\""},
        BadCase{"FramesOverflow", {"--frames", "99999999999"}, "99999999999"},
        BadCase{"SizeWithoutX", {"--size", "540"}, "\"540\""},
        BadCase{"SizeZero", {"--size", "0x960"}, "\"0x960\""},
        BadCase{"SizeTooLarge", {"--size", "100000x960"}, "100000x960"},
        BadCase{"SizeHalf", {"--size", "540x"}, "\"540x\""},
        BadCase{"AdsUnknown", {"--ads", "maybe"}, "ready, never or fail"},
        BadCase{"RendererUnknown", {"--renderer", "vulkan"}, "\"vulkan\""},
        BadCase{"AutoplayUnknownMode", {"--autoplay=soak"}, "\"soak\""},
        BadCase{"FlagWithValue", {"--headless=yes"}, "--headless takes no value"},
        BadCase{"EmptyScreenshot", {"--screenshot="}, "--screenshot"},
        BadCase{"EmptyDataDir", {"--data-dir", ""}, "--data-dir needs a value"},
        BadCase{"EmptyLevel", {"--level="}, "--level needs a value"},
        BadCase{"EmptyAdsGameId", {"--ads-game-id", ""}, "--ads-game-id needs a value"},
        BadCase{"NegativeSeed", {"--seed", "-1"}, "\"-1\""},
        BadCase{"SeedOverflow", {"--seed=18446744073709551616"}, "18446744073709551616"},
        BadCase{"SeedNotANumber", {"--seed", "0x10"}, "\"0x10\""}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace sumcross
