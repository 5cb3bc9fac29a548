/*
 * Checks how the game's data directory is chosen and how it is created. Locate takes the override
 * and the two environment values as arguments, so the table of cases does not depend on the
 * machine running it. Prepare is tried on real temporary directories, once where it can succeed
 * and once where a plain file stands in the way.
 */
#include "platform/store/DataDirectory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "../StoreTestSupport.h"

namespace {

using platform::DataDirectory;
using storetest::TempDir;
using storetest::WriteFile;

struct LocateCase {
    const char* name;
    std::optional<std::filesystem::path> overrideDir;
    const char* xdgDataHome;
    const char* home;
    const char* expected;  ///< nullptr: no directory can be located
};

// GoogleTest finds this overload through the namespace of LocateCase and prints the case's name
// instead of its raw bytes.
void PrintTo(const LocateCase& c, std::ostream* os) {
    *os << c.name;
}

class DataDirectoryLocateTest : public ::testing::TestWithParam<LocateCase> {};

TEST_P(DataDirectoryLocateTest, ChoosesTheFirstAvailableSource) {
    const LocateCase& c = GetParam();
    const platform::Result<std::filesystem::path> result =
        DataDirectory::Locate(c.overrideDir, c.xdgDataHome, c.home);
    if (c.expected == nullptr) {
        EXPECT_FALSE(result);
        // The message has to name the option by which the player can supply a directory.
        EXPECT_NE(result.error().find("--data-dir"), std::string::npos) << result.error();
    } else {
        ASSERT_TRUE(result) << result.error();
        EXPECT_EQ(*result, std::filesystem::path(c.expected));
    }
}

// The order is override, then XDG, then home, and an empty value counts as absent. A relative path
// is accepted from the override but not from XDG. The override is used as it stands, while XDG
// gets "sumcross" appended and home gets ".local/share/sumcross".
INSTANTIATE_TEST_SUITE_P(
    Sources, DataDirectoryLocateTest,
    ::testing::Values(
        LocateCase{"OverrideWins", "/games/mine", "/xdg", "/home/p", "/games/mine"},
        LocateCase{"RelativeOverrideKept", "saves", "/xdg", "/home/p", "saves"},
        LocateCase{"EmptyOverrideIgnored", "", "/xdg", "/home/p", "/xdg/sumcross"},
        LocateCase{"XdgDataHome", std::nullopt, "/xdg", "/home/p", "/xdg/sumcross"},
        LocateCase{"EmptyXdgIgnored", std::nullopt, "", "/home/p", "/home/p/.local/share/sumcross"},
        LocateCase{"RelativeXdgIgnored", std::nullopt, "rel/data", "/home/p",
                   "/home/p/.local/share/sumcross"},
        LocateCase{"Home", std::nullopt, nullptr, "/home/p", "/home/p/.local/share/sumcross"},
        LocateCase{"Nothing", std::nullopt, nullptr, nullptr, nullptr},
        LocateCase{"EmptyHome", std::nullopt, nullptr, "", nullptr}),
    [](const ::testing::TestParamInfo<LocateCase>& info) { return info.param.name; });

TEST(DataDirectoryPrepare, CreatesMissingDirectoriesWithParents) {
    TempDir tmp;
    const std::filesystem::path dir = tmp.Path() / "x" / "y" / "sumcross";
    EXPECT_TRUE(DataDirectory::Prepare(dir));
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    EXPECT_TRUE(DataDirectory::Prepare(dir)) << "an existing directory is fine";
}

TEST(DataDirectoryPrepare, ReportsADirectoryThatCannotBeMade) {
    TempDir tmp;
    WriteFile(tmp.Path() / "file", "x");
    // Two obstacles: the target itself is a plain file, or one of its parents is. Either way the
    // message has to contain the path that was asked for.
    for (const std::filesystem::path& dir : {tmp.Path() / "file", tmp.Path() / "file" / "sub"}) {
        const platform::Status prepared = DataDirectory::Prepare(dir);
        EXPECT_FALSE(prepared);
        EXPECT_THAT(prepared.message(), ::testing::HasSubstr(dir.string()));
    }
}

}  // namespace
