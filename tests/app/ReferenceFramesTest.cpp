// Frames of the real game, drawn headless by our rasteriser, against reference pictures kept in
// tests/data/frames: the rasteriser may get faster, the pictures must not change. Each channel
// of each pixel may differ by a little (rounding in a blend), no more.
//
// To regenerate the references after an intended change of the picture:
//   SUMCROSS_WRITE_REFERENCES=1 build/sumcross_tests --gtest_filter='ReferenceFrames*'
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "../game/ProgressFixture.h"
#include "../platform/EngineTestSupport.h"
#include "autoplay/Autoplay.h"
#include "content/Content.h"
#include "content/GameSprites.h"
#include "game/LevelDef.h"
#include "game/LevelsData.h"
#include "game/UserData.h"
#include "platform/Host.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Image.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SceneRenderer.h"

namespace {

constexpr int TOLERANCE = 2;  // per channel, of 255
constexpr std::uint64_t SEED = 20261224;

struct FrameCase {
    const char* name;
    /// Prepares progress and loads the first scene (the host exists already).
    std::function<void()> start;
    int frames;
};

void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << c.name;
}

void WinEveryLevel() {
    for (const auto& level : sumcross::LevelsData::GetAllLevels()) {
        sumcross::UserData::SetCurrentLevel(level->levelId);
        sumcross::UserData::SetLevelWins(1);
    }
}

void StartLevel(const char* id) {
    sumcross::LevelManager::LoadLevel(*sumcross::LevelsData::GetLevelById(id));
}

std::filesystem::path ReferencePath(const std::string& name) {
    return std::filesystem::path(SUMCROSS_TEST_DATA) / "frames" / (name + ".png");
}

/// Fails with where and how much `actual` differs from the reference; writes `actual` beside
/// the temporary directory's other files for a look.
void ExpectLikeReference(const platform::Image& actual, const std::string& name,
                         const std::filesystem::path& scratch) {
    const std::filesystem::path reference = ReferencePath(name);
    const char* write = std::getenv("SUMCROSS_WRITE_REFERENCES");
    if (write != nullptr && *write != '\0') {
        std::filesystem::create_directories(reference.parent_path());
        ASSERT_TRUE(actual.SavePng(reference.string()));
        return;
    }
    auto expected = platform::Image::Load(reference.string());
    ASSERT_TRUE(expected) << expected.error();
    ASSERT_EQ(expected->width(), actual.width());
    ASSERT_EQ(expected->height(), actual.height());
    int worst = 0, worstX = 0, worstRow = 0, beyond = 0;
    for (int row = 0; row < actual.height(); ++row) {
        for (int x = 0; x < actual.width(); ++x) {
            const std::uint32_t a = actual.data()[row * actual.width() + x];
            const std::uint32_t e = expected->data()[row * actual.width() + x];
            int diff = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                diff = std::max(diff, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                               static_cast<int>((e >> shift) & 0xFF)));
            }
            if (diff > TOLERANCE) {
                ++beyond;
            }
            if (diff > worst) {
                worst = diff;
                worstX = x;
                worstRow = row;
            }
        }
    }
    if (beyond > 0) {
        const std::filesystem::path out = scratch / (name + ".actual.png");
        (void)actual.SavePng(out.string());
        ADD_FAILURE() << name << ": " << beyond << " pixels differ by more than " << TOLERANCE
                      << ", worst " << worst << " at (" << worstX << ", " << worstRow
                      << " from the top); this frame is in " << out;
    }
}

class ReferenceFrames : public testsupport::ProgressFixture,
                        public ::testing::WithParamInterface<FrameCase> {
protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        platform::Physics2D::Reset();
        platform::Random::Seed(SEED);
        sumcross::content::RegisterAll();
    }
    void TearDown() override {
        host_.reset();
        platform::Physics2D::Reset();
        platform::Screen::Set(540, 960, 1);
        ProgressFixture::TearDown();
    }

    std::unique_ptr<platform::Host> MakeHost() {
        auto host = platform::Host::Create({.headless = true,
                                            .size = {540, 960},
                                            .screenshotPath = {},
                                            .sprites = sumcross::content::GameSprites()});
        EXPECT_TRUE(host) << host.error();
        return host.Take();
    }

    testsupport::EngineReset reset_;
    std::unique_ptr<platform::Host> host_;
};

TEST_P(ReferenceFrames, MatchTheStoredPicture) {
    host_ = MakeHost();
    ASSERT_NE(host_, nullptr);
    GetParam().start();
    for (int i = 0; i < GetParam().frames; ++i) {
        host_->RunFrame();
    }
    auto frame = host_->device().ReadPixels();
    ASSERT_TRUE(frame) << frame.error();
    ExpectLikeReference(*frame, GetParam().name, dir.path());
}

INSTANTIATE_TEST_SUITE_P(
    Game, ReferenceFrames,
    ::testing::Values(FrameCase{"map_start", [] { platform::SceneManager::LoadScene("LevelsMap"); },
                                40},
                      // Every level open: every globe of symbols turns, glyph quads at all angles.
                      FrameCase{"map_all_open",
                                [] {
                                    WinEveryLevel();
                                    platform::SceneManager::LoadScene("LevelsMap");
                                },
                                75},
                      FrameCase{"puzzle_cross", [] { StartLevel("+#+"); }, 90},
                      FrameCase{"puzzle_first", [] { StartLevel("+1"); }, 90},
                      FrameCase{"puzzle_three_rows", [] { StartLevel("+++1"); }, 90}),
    [](const auto& info) { return std::string(info.param.name); });

// While the game plays itself, most frames change only where tiles move and are drawn again
// only there: the frame buffer must then hold exactly the picture a whole redraw gives.
TEST_F(ReferenceFrames, FramesDrawnOnlyWhereTheyChangedEqualWholeFrames) {
    host_ = MakeHost();
    ASSERT_NE(host_, nullptr);
    sumcross::Autoplay autoplay;
    host_->SetInputFilter([&](const platform::InputFrame&) { return autoplay.Next({}); });
    StartLevel("+#+");
    const std::int64_t whole = 540 * 960;
    int partial = 0;
    for (int i = 0; i < 400; ++i) {
        host_->RunFrame();
        if (host_->renderer().LastFrameChanged() && host_->renderer().LastDrawnPixels() < whole) {
            ++partial;
        }
        if (i % 100 != 99) {
            continue;
        }
        auto pieced = host_->device().ReadPixels();
        ASSERT_TRUE(pieced) << pieced.error();
        host_->renderer().ForceNextDraw();
        host_->renderer().Render(platform::SceneManager::ActiveScene());
        auto redrawn = host_->device().ReadPixels();
        ASSERT_TRUE(redrawn) << redrawn.error();
        int wrong = 0;
        for (int p = 0; p < redrawn->width() * redrawn->height(); ++p) {
            wrong += pieced->data()[p] != redrawn->data()[p] ? 1 : 0;
        }
        EXPECT_EQ(wrong, 0) << "frame " << i + 1;
    }
    EXPECT_GT(partial, 100) << "frames drawn only in part";
}

/// Primitives the game's scenes draw less of: translucent fills over translucent fills, rotated
/// and mirrored textured quads, polylines with varying width and colour.
TEST_F(ReferenceFrames, PrimitivesMatchTheStoredPicture) {
    host_ = MakeHost();
    ASSERT_NE(host_, nullptr);
    platform::RenderDevice& device = host_->device();
    // A texture of its own (the game's atlases may change layout): soft-edged rings and a
    // transparent background, like glyphs and sprites.
    platform::Image pattern(64, 64);
    for (int row = 0; row < 64; ++row) {
        for (int x = 0; x < 64; ++x) {
            const float d =
                std::hypot(static_cast<float>(x) - 31.5f, static_cast<float>(row) - 31.5f);
            const float ring = std::fabs(std::fmod(d, 12.0f) - 6.0f);
            const float alpha = std::clamp(4.0f - ring, 0.0f, 1.0f) * (d < 31.0f ? 1.0f : 0.0f);
            pattern.Set(x, row,
                        {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(row * 4), 200,
                         static_cast<std::uint8_t>(alpha * 255.0f)});
        }
    }
    const platform::TextureId glyphs = device.CreateTexture(pattern);
    ASSERT_TRUE(glyphs.valid());
    device.ClearGradient({0.9f, 0.3f, 0.2f, 1}, {0.1f, 0.2f, 0.6f, 1});
    device.DrawQuad(platform::QuadDraw::Rect({}, {20, 20}, {300, 200}, {1, 1, 1, 0.5f}));
    device.DrawQuad(platform::QuadDraw::Rect({}, {150, 100}, {500, 300}, {0, 0.6f, 0.2f, 0.3f}));
    device.DrawQuad(platform::QuadDraw::Rect(glyphs, {30, 350}, {510, 600}, {1, 1, 1, 1}));
    for (int i = 0; i < 12; ++i) {
        const float angle = static_cast<float>(i) * 0.55f;
        const glm::vec2 centre{90.0f + 35.0f * static_cast<float>(i), 720.0f};
        const glm::vec2 ax{std::cos(angle) * 40.0f, std::sin(angle) * 40.0f};
        const glm::vec2 ay{-ax.y * 0.7f, ax.x * 0.7f};
        platform::QuadDraw q;
        q.texture = glyphs;
        q.corners = {centre - ax - ay, centre + ax - ay, centre + ax + ay, centre - ax + ay};
        q.uvs = {glm::vec2{0.0f, 0.5f}, glm::vec2{0.5f, 0.5f}, glm::vec2{0.5f, 0.0f},
                 glm::vec2{0.0f, 0.0f}};
        q.tint = {1.0f, 0.9f - 0.05f * static_cast<float>(i), 0.2f, 0.95f};
        device.DrawQuad(q);
    }
    const glm::vec2 line[] = {{20, 900}, {200, 820}, {260, 940}, {520, 780}};
    device.DrawPolyline(line, 2.0f, 14.0f, {1, 1, 0, 1}, {0, 1, 1, 0.4f});
    auto frame = device.ReadPixels();
    ASSERT_TRUE(frame) << frame.error();
    ExpectLikeReference(*frame, "primitives", dir.path());
}

}  // namespace
