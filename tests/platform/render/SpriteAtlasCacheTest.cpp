// The sprite atlas kept between runs: a second start reads exactly what the first drew, and a
// kept file that is damaged, cut short or drawn for other art is never shown: the sprites are
// drawn again and the file mended.
#include "platform/render/internal/SpriteAtlasCache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "TempDir.h"
#include "content/GameSprites.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SpriteRegistry.h"

namespace {

using platform::Image;
using platform::LogLevel;
using platform::RenderDevice;
using platform::SpriteAtlasCache;
using platform::SpriteRegistry;

// Reads in binary so that no byte is translated. A file that cannot be opened gives an empty
// vector and reports nothing, so callers that depend on the content check it first, as the asserts
// on `good.size()` and on `listed` do.
std::vector<char> Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Truncating drops the old content, so a shorter `bytes` leaves no tail of the previous file
// behind. The stream is a temporary and closes at the end of the statement, so the bytes are in
// the file before the next start reads it.
void Overwrite(const std::filesystem::path& file, const std::vector<char>& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<long>(bytes.size()));
}

// The sizes are compared first because memcmp takes its length from `a` alone: pitch in bytes
// times rows. With images of different sizes it could read past the end of `b`.
bool SamePixels(const Image& a, const Image& b) {
    return a.width() == b.width() && a.height() == b.height() &&
           std::memcmp(a.data(), b.data(), static_cast<size_t>(a.pitch()) * a.height()) == 0;
}

class SpriteCacheTest : public ::testing::Test {
protected:
    // Each call builds a new registry on the same device and the same file, so calling it twice in
    // a test stands for two runs of the game. A failed creation is recorded here and gives
    // nullptr, which is why the tests assert on the result before using it.
    std::unique_ptr<SpriteRegistry> Start(float density = 1) {
        auto created =
            SpriteRegistry::Create(*device, density, sumcross::content::GameSprites(), file);
        EXPECT_TRUE(created) << created.error();
        return created ? created.Take() : nullptr;
    }

    // `file` is built from `dir`, so `dir` has to be declared above it. Being first, it is also
    // destroyed last of the three.
    testsupport::TempDir dir;
    std::filesystem::path file = dir.path() / "sprites.cache";
    // Registries are made with a reference to this device. They live in the test bodies, whose
    // locals are destroyed before the fixture's members, so the device outlasts them.
    std::unique_ptr<RenderDevice> device = RenderDevice::CreateHeadless(64, 64).Take();
};

TEST_F(SpriteCacheTest, ASecondStartReadsWhatTheFirstDrewAndPlacesEverySpriteAlike) {
    testsupport::LogCapture log;
    const auto drawn = Start();
    ASSERT_NE(drawn, nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Info, {"Sprites drawn"}));
    ASSERT_TRUE(std::filesystem::exists(file));

    log.Clear();
    const auto read = Start();
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Info, {"Sprites read", file.string()}));
    EXPECT_TRUE(SamePixels(read->atlas(), drawn->atlas()));
    for (const std::string& name : drawn->Names()) {
        const platform::Sprite* a = drawn->Find(name);
        const platform::Sprite* b = read->Find(name);
        // Only `b` needs the check: the names come from `drawn` itself. The assert stops the test
        // before a missing sprite is dereferenced below.
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(a->uvMin, b->uvMin) << name;
        EXPECT_EQ(a->uvMax, b->uvMax) << name;
        EXPECT_EQ(a->extentMin, b->extentMin) << name;
    }

    // Another density is other art: drawn again, and kept in place of the first.
    log.Clear();
    const auto dense = Start(2);
    ASSERT_NE(dense, nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Info, {"holds other art"}));
    EXPECT_TRUE(log.Has(LogLevel::Info, {"Sprites drawn"}));
    // A file kept for other art is an ordinary event and is logged as information; warnings are
    // left to damaged files and failed saves.
    EXPECT_TRUE(log.At(LogLevel::Warning).empty());
}

TEST_F(SpriteCacheTest, ADamagedFileIsDrawnAgainAndMended) {
    const auto first = Start();
    ASSERT_NE(first, nullptr);
    // The undamaged file is both the source of each case and the expected result after mending.
    // Comparing whole files works only while drawing and saving the same art gives the same bytes,
    // so a timestamp or other varying field in the file would break it.
    const std::vector<char> good = Bytes(file);
    // With more than 1000 bytes, every edit below stays in range: byte 0, bytes 12 to 15, the cut
    // to 20 and the cut of the last 4.
    ASSERT_GT(good.size(), 1000u);
    // The cases fail at different stages of a load. Flipping one bit in the middle keeps the
    // length and the start of the file intact, so only a check over the content can notice it.
    // Filling bytes 12 to 15 with 0xFF gives 4294967295 when read as an unsigned 32-bit length,
    // far more than the file holds.
    struct Case {
        const char* what;
        std::function<void(std::vector<char>&)> damage;
    } cases[] = {
        {"empty", [](std::vector<char>& b) { b.clear(); }},
        {"not a cache", [](std::vector<char>& b) { b[0] = 'X'; }},
        {"cut in its key", [](std::vector<char>& b) { b.resize(20); }},
        {"cut in its pixels", [](std::vector<char>& b) { b.resize(b.size() / 2); }},
        {"without its checksum", [](std::vector<char>& b) { b.resize(b.size() - 4); }},
        {"one pixel changed", [](std::vector<char>& b) { b[b.size() / 2] ^= 0x10; }},
        {"a huge key length", [](std::vector<char>& b) { std::memset(&b[12], 0xFF, 4); }},
    };
    for (const Case& c : cases) {
        // Every case damages a fresh copy, so damages do not add up from one case to the next.
        std::vector<char> bytes = good;
        c.damage(bytes);
        Overwrite(file, bytes);
        // A new capture for each case, so a line logged by an earlier case cannot satisfy the
        // checks of this one.
        testsupport::LogCapture log;
        const auto started = Start();
        ASSERT_NE(started, nullptr) << c.what;
        EXPECT_TRUE(log.Has(LogLevel::Warning, {"Sprite cache", "damaged"})) << c.what;
        EXPECT_TRUE(log.Has(LogLevel::Info, {"Sprites drawn"})) << c.what;
        EXPECT_TRUE(SamePixels(started->atlas(), first->atlas())) << c.what;
        EXPECT_EQ(Bytes(file), good) << c.what << ": the file is written again whole";
    }
}

TEST_F(SpriteCacheTest, ACacheThatCannotBeWrittenOnlyCostsTheDrawing) {
    // A directory where the file should be: neither the temporary file's rename nor a read works.
    std::filesystem::create_directories(file);
    testsupport::LogCapture log;
    const auto started = Start();
    ASSERT_NE(started, nullptr);
    EXPECT_NE(started->Find("tile"), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Warning, {"Sprites not kept"}));
    // The search covers the directory that holds the cache. The directory standing in the cache's
    // place is listed too and passes, since its name has no ".tmp" in it.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
            << "no temporary file left: " << entry.path();
    }

    // Save reports failure by its return value; here the parent directory does not exist.
    EXPECT_FALSE(
        SpriteAtlasCache::Save(dir.path() / "missing" / "sprites.cache", "k", Image(2, 2)));
}

TEST(SpriteAtlasCache, AKeyOrSizeOtherThanTheKeptOnesReadsNothing) {
    testsupport::TempDir dir;
    const std::filesystem::path file = dir.path() / "atlas";
    Image atlas(3, 2);
    atlas.data()[4] = 0xFF112233u;
    ASSERT_TRUE(SpriteAtlasCache::Save(file, "art 1", atlas));
    const auto same = SpriteAtlasCache::Load(file, "art 1", 3, 2);
    ASSERT_TRUE(same.has_value());
    EXPECT_TRUE(SamePixels(*same, atlas));
    EXPECT_FALSE(SpriteAtlasCache::Load(file, "art 2", 3, 2).has_value());
    // 2 by 3 has the same six pixels as 3 by 2, so comparing only the amount of data would accept
    // it. Width and height have to match separately.
    EXPECT_FALSE(SpriteAtlasCache::Load(file, "art 1", 2, 3).has_value());
    EXPECT_FALSE(SpriteAtlasCache::Load(dir.path() / "none", "art 1", 3, 2).has_value());
}

}  // namespace

namespace {

std::string Text(const std::filesystem::path& file) {
    const std::vector<char> bytes = Bytes(file);
    return {bytes.begin(), bytes.end()};
}

// The cache key names the art by a hash of the files listed in cmake/SpriteArt.cmake: a file
// that draws sprites and is missing there would let a start read back an atlas of older art.
TEST(SpriteArtHash, ListsEveryFileThatDrawsSprites) {
    const std::filesystem::path root = std::filesystem::path(SUMCROSS_TEST_DATA) / ".." / "..";
    const std::string listed = Text(root / "cmake" / "SpriteArt.cmake");
    // A list that could not be read would be empty and fail here once, instead of once per drawing
    // file below. It also pins the form of the entries: paths from the root, with forward slashes.
    ASSERT_NE(listed.find("src/platform/render/SpriteRegistry.cpp"), std::string::npos);
    int drawing = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "src")) {
        if (!entry.is_regular_file()) {
            continue;
        }
        // generic_string gives forward slashes on every platform, as the list is written.
        const std::string relative = std::filesystem::relative(entry.path(), root).generic_string();
        // This exact include text is what marks a file as drawing, whether it is a header or a
        // source.
        if (Text(entry.path()).find("#include \"platform/render/Canvas.h\"") != std::string::npos) {
            ++drawing;
            EXPECT_NE(listed.find(relative), std::string::npos)
                << relative << " draws sprites but is not in cmake/SpriteArt.cmake";
        }
    }
    // Keeps the loop from passing without checking anything: if the Canvas header moved or `root`
    // were wrong, no file would match and `drawing` would stay 0.
    EXPECT_GE(drawing, 2) << "the registry and the game's art";
}

}  // namespace
