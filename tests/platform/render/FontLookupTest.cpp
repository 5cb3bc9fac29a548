// Finding the font through fontconfig: on the system, in a font directory of its own, and the
// fallback whenever fontconfig offers no font of the wanted family.
#include "platform/render/internal/FontLookup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../../TempDir.h"

namespace {

namespace fs = std::filesystem;
using platform::FindFontFile;
using platform::FontQuery;

constexpr const char* kFallback = "/fallback/Font.ttf";

TEST(FontLookup, FindsTheSystemsBoldDejaVuSans) {
    const std::string path =
        FindFontFile({.pattern = "DejaVu Sans:bold", .fallbackPath = kFallback});
    EXPECT_EQ(fs::path(path).filename(), "DejaVuSans-Bold.ttf") << path;
    EXPECT_TRUE(fs::is_regular_file(path)) << path;
}

// A fontconfig set-up that knows one font only, a copy of the system's under another name in a
// directory of its own: the lookup must answer where fontconfig put it, not a path it knows.
class OwnFontDirectory : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string system =
            FindFontFile({.pattern = "DejaVu Sans:bold", .fallbackPath = kFallback});
        ASSERT_NE(system, kFallback) << "fonts-dejavu-core is not installed";
        fs::create_directories(dir.path() / "fonts");
        copy = dir.path() / "fonts" / "Moved.ttf";
        fs::copy_file(system, copy);
        config = dir.path() / "fonts.conf";
        std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>"
                              << (dir.path() / "fonts").string() << "</dir>\n  <cachedir>"
                              << (dir.path() / "cache").string() << "</cachedir>\n</fontconfig>\n";
    }
    std::string Find(const std::string& pattern) const {
        return FindFontFile(
            {.pattern = pattern, .fallbackPath = kFallback, .configFile = config.string()});
    }
    testsupport::TempDir dir;
    fs::path copy;
    fs::path config;
};

TEST_F(OwnFontDirectory, FindsTheFontWhereFontconfigHasIt) {
    EXPECT_EQ(Find("DejaVu Sans:bold"), copy.string());
    EXPECT_EQ(Find("dejavu sans"), copy.string()) << "family names ignore case";
}

TEST_F(OwnFontDirectory, FallsBackWithoutAFontOfTheFamily) {
    // fontconfig answers its only font for any family: that answer must not be taken.
    const char* patterns[] = {"No Such Family:bold", ":bold", "", "DejaVu Serif"};
    for (const char* pattern : patterns) {
        EXPECT_EQ(Find(pattern), kFallback) << '"' << pattern << '"';
    }
}

TEST(FontLookup, FallsBackWhenTheConfigurationCannotBeRead) {
    testsupport::TempDir dir;
    std::ofstream(dir.path() / "broken.conf") << "<fontconfig><dir>";
    const fs::path configs[] = {dir.path() / "missing.conf", dir.path() / "broken.conf"};
    for (const fs::path& config : configs) {
        EXPECT_EQ(FindFontFile({.pattern = "DejaVu Sans:bold",
                                .fallbackPath = kFallback,
                                .configFile = config.string()}),
                  kFallback)
            << config;
    }
}

}  // namespace
