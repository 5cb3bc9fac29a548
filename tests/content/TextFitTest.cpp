// Every text on screen fits its box and the screen, on phones from 320 to 1080 points wide held
// either way and on a large landscape window, in every menu of both scenes and in the test
// video, which covers the dialog that asked for it; the map's level name reads at 12 points or
// more on its plate, in front of lines and globes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../board/PuzzleFixture.h"
#include "content/MapScene.h"
#include "content/MapToast.h"
#include "game/Game.h"
#include "game/ModeManager.h"
#include "game/UserData.h"
#include "levels/map/LevelOrbitGenerator.h"
#include "levels/map/OrbitAround.h"
#include "platform/core/Camera.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/render/UiDrawItem.h"
#include "platform/services/TestModeAds.h"
#include "platform/services/TestVideoOverlay.h"
#include "ui/UiUtils.h"

using namespace sumcross;

namespace {

// Width and height are in pixels and density is pixels per point, so 1080 by 1920 at density 3 is
// a phone 360 points wide and 640 tall.
struct ScreenSize {
    int width, height;
    float density;
};
// 1080 by 1920 appears twice on purpose: at density 1 it is 1080 points wide, at density 3 only
// 360, so the same pixels have to hold two different layouts.
constexpr ScreenSize SCREENS[] = {{320, 568, 1}, {360, 640, 1},   {390, 844, 1},   {540, 960, 1},
                                  {844, 390, 1}, {1920, 1080, 1}, {1080, 1920, 1}, {1080, 1920, 3}};

// Adds a real font to the puzzle fixture, so that texts are measured with the glyphs' own widths.
// The helpers read whatever scene is active at the moment of the call, so a test sets the screen
// size and loads its scene before it measures.
class TextFitTest : public testsupport::PuzzleFixture {
protected:
    // The atlas is built on the device, so the device comes first. A fatal failure in here keeps
    // the test's body from running, which is why the tests use the font without checking it.
    void SetUp() override {
        PuzzleFixture::SetUp();
        content::RegisterMapScene();  // the real map, not the fixture's stand-in
        device = platform::RenderDevice::CreateHeadless(64, 64).Take();
        ASSERT_NE(device, nullptr);
        font = platform::FontAtlas::Create(*device).Take();
        ASSERT_NE(font, nullptr);
        lineHeightPerEm = font->Layout("Ag", 1).lineHeight;
    }

    // Built anew at each call from the active scene, so a list taken before a frame does not show
    // what that frame changed. The video test relies on the order of the items as the order of
    // painting.
    static std::vector<platform::UiDrawItem> DrawList() {
        std::vector<platform::UiDrawItem> items;
        platform::UiSystem::BuildDrawList(platform::SceneManager::ActiveScene(), items);
        return items;
    }

    /// Each text's laid-out width and height against its rect, and its rect against the screen.
    void ExpectTextsFit(const std::string& where) {
        const float w = static_cast<float>(platform::Screen::Width());
        const float h = static_cast<float>(platform::Screen::Height());
        const std::string at = where + " at " + std::to_string(platform::Screen::Width()) + "x" +
                               std::to_string(platform::Screen::Height()) + " density " +
                               std::to_string(platform::Screen::Density());
        // Counted because a draw list without texts would pass every check in the loop; the last
        // expectation turns that into a failure.
        int texts = 0;
        for (const platform::UiDrawItem& item : DrawList()) {
            if (item.kind != platform::UiDrawItem::Kind::Text) {
                // Cards, buttons and bars stay on the screen too, or their texts are cut off
                // with them.
                EXPECT_TRUE(item.rect.min.x >= -0.5f && item.rect.max.x <= w + 0.5f &&
                            item.rect.min.y >= -0.5f && item.rect.max.y <= h + 0.5f)
                    << at << ": the image \"" << item.sprite << "\" from " << item.rect.min.x
                    << ", " << item.rect.min.y << " to " << item.rect.max.x << ", "
                    << item.rect.max.y << " leaves the screen";
                continue;
            }
            ++texts;
            // An item's fontSize is the height of a line, not the em size that Layout takes, hence
            // the division. The height check below uses fontSize as it is, once for each line.
            const platform::TextLayout layout =
                font->Layout(item.text, item.fontSize / lineHeightPerEm);
            const std::string what = at + ": \"" + item.text + "\"";
            EXPECT_LE(layout.width, item.rect.Width() + 0.5f) << what << " is wider than its box";
            // Height is allowed 15 percent and half a pixel over. One line of size 20 passes in a
            // box 17 high, since 17 * 1.15 + 0.5 is 20.05, and fails in one 16 high, which gives
            // 18.9.
            EXPECT_LE(static_cast<float>(layout.lines) * item.fontSize,
                      item.rect.Height() * 1.15f + 0.5f)
                << what << " is taller than its box";
            EXPECT_GE(item.rect.min.x, -0.5f) << what << " runs off the left edge";
            EXPECT_LE(item.rect.max.x, w + 0.5f) << what << " runs off the right edge";
            // y counts upwards from the bottom of the screen, so min is the lower edge and max the
            // upper one.
            EXPECT_GE(item.rect.min.y, -0.5f) << what << " runs off the bottom";
            EXPECT_LE(item.rect.max.y, h + 0.5f) << what << " runs off the top";
        }
        EXPECT_GT(texts, 0) << at;
    }

    /// The HUD's label, bar and buttons do not overlap one another.
    static void ExpectHudApart(const std::string& where,
                               const char* between = "levelProgressSlider") {
        // The second name is the element between the label and the buttons, which differs by mode.
        // All four objects must be in the active scene with a UiElement, because the results of
        // the lookups are used directly.
        const char* names[] = {"levelValue", between, "PauseButton", "HintButton"};
        std::vector<platform::UiRect> rects;
        for (const char* name : names) {
            rects.push_back(platform::SceneManager::ActiveScene()
                                .Find(name)
                                ->GetComponent<platform::UiElement>()
                                ->ScreenRect());
        }
        for (size_t i = 0; i < rects.size(); ++i) {
            // Starting j after i compares each pair once and no rect with itself: four rects make
            // six pairs. The indices match those of names, so a failure can tell which two
            // collide.
            for (size_t j = i + 1; j < rects.size(); ++j) {
                // Two rects are apart as soon as one ends before the other begins on either axis.
                // Touching edges count as apart: one from x 0 to 100 and one from 100 to 150 pass.
                const bool apart =
                    rects[i].max.x <= rects[j].min.x || rects[j].max.x <= rects[i].min.x ||
                    rects[i].max.y <= rects[j].min.y || rects[j].max.y <= rects[i].min.y;
                EXPECT_TRUE(apart)
                    << where << " at " << platform::Screen::Width() << "x"
                    << platform::Screen::Height() << ": " << names[i] << " overlaps " << names[j];
            }
        }
    }

    // A missing menu fails the test and returns from this helper only; the calling test goes on
    // with its next statement.
    void Show(const char* menu) {
        ModalMenu* m = MenuNamed(menu);
        ASSERT_NE(m, nullptr) << menu;
        m->Show();
        // At 60 frames a second this is a third of a second. Measured earlier, a card that is
        // still sliding in could lie partly off the screen and fail the edge checks.
        Idle(20);  // past the menu's entry motion
    }
    void Close(const char* menu) {
        MenuNamed(menu)->Close();
        Frame();
    }

    // Declared before the font because members are destroyed in reverse order: the font made from
    // this device goes first.
    std::unique_ptr<platform::RenderDevice> device;
    std::unique_ptr<platform::FontAtlas> font;
    float lineHeightPerEm = 1;
};

TEST_F(TextFitTest, EveryTextFitsItsBoxOnEveryScreen) {
    for (const ScreenSize screen : SCREENS) {
        platform::Screen::Set(screen.width, screen.height, screen.density);
        for (const char* id : {"+ +1", "+#+", "\u00f74"}) {
            ASSERT_NE(LevelsData::GetLevelById(id), nullptr) << id;
            StartLevel(id);
            ExpectTextsFit(std::string("the HUD of ") + id);
            ExpectHudApart(id);
        }
        // A daily board's HUD: "Daily", and its date and tier where the bar is.
        ModeManager::OverrideToday(*ParseCivilDate("2026-12-27"));
        ModeManager::LoadDaily();
        Frame();
        Idle(3);
        ExpectTextsFit("the daily HUD");
        // A daily board has a caption where other boards have the progress bar, so the caption
        // takes the bar's place in the overlap check.
        ExpectHudApart("the daily HUD", UiUtils::MODE_CAPTION);
        // Drops the fixed date again, so that neither the next screen size nor a later test starts
        // with it.
        ModeManager::OverrideToday(std::nullopt);
        // These open over the daily board loaded above. Each is closed before the next is shown,
        // so that a failure belongs to the menu it names.
        for (const char* menu : {"PauseMenu", "HintConfirmationMenu", "HintErrorRetryDialog"}) {
            Show(menu);
            ExpectTextsFit(menu);
            Close(menu);
        }
        Game::Pause();  // the win menu opens over a finished board; the state does not matter here
        for (const char* menu : {"WinMenu", "DailyWinMenu"}) {
            Show(menu);
            ExpectTextsFit(menu);
            Close(menu);
        }
        Game::Resume();

        // From here on menus and objects are looked up in the map's scene, no longer in the
        // board's.
        platform::SceneManager::LoadSceneNow("LevelsMap");
        Idle(3);
        ExpectTextsFit("the map");
        // The longest message a locked node's tap shows.
        platform::SceneManager::ActiveScene()
            .Find("Toast")
            ->GetComponent<content::MapToast>()
            ->Show("Addition three lines1\nFinish + +1 first");
        Frame();
        ExpectTextsFit("the map's message");
        Show("QuitMenu");
        ExpectTextsFit("the quit menu");
        Close("QuitMenu");
        for (const char* dialog : {"StatsMenu", "EndlessMenu"}) {
            Show(dialog);
            ExpectTextsFit(dialog);
            Close(dialog);
        }
    }
}

// Works in points rather than pixels, because legibility depends on the physical size. The name is
// a text in the world, not a UI element, so its size on screen has to be derived from the camera.
TEST_F(TextFitTest, TheMapsNameIsLargeOnItsPlateInFrontOfLinesAndGlobesAndClearOfTheTitle) {
    const ScreenSize sizes[] = {{320, 568, 1}, {360, 640, 1},   {390, 844, 1},
                                {844, 390, 1}, {1920, 1080, 1}, {1080, 1920, 3}};
    for (const ScreenSize screen : sizes) {
        platform::Screen::Set(screen.width, screen.height, screen.density);
        const std::string at =
            " at " + std::to_string(screen.width) + "x" + std::to_string(screen.height);
        for (const auto& level : LevelsData::GetAllLevels()) {
            UserData::SetCurrentLevel(level->levelId);
            ASSERT_TRUE(platform::SceneManager::LoadSceneNow("LevelsMap"));
            Idle(2);
            platform::Scene& scene = platform::SceneManager::ActiveScene();
            const platform::Camera* camera = platform::Camera::Main();
            ASSERT_NE(camera, nullptr);
            // orthographicSize is half the visible height in world units, so twice that spans the
            // screen. With a size of 5, say, a screen of 1920 pixels at density 3 gives 1920 / 10
            // / 3 = 64 points to a unit.
            const float pointsPerUnit =
                static_cast<float>(screen.height) / (2 * camera->orthographicSize) / screen.density;
            platform::SceneObject* name = nullptr;
            for (platform::SceneObject* o : scene.AllObjects()) {
                // The object's name alone is not enough to pick it: it must carry a TextMesh as
                // well. If several match, the last one is taken.
                if (o->Name() == "Name" && o->GetComponent<platform::TextMesh>() != nullptr) {
                    name = o;
                }
            }
            ASSERT_NE(name, nullptr) << level->levelId << at;
            const auto* text = name->GetComponent<platform::TextMesh>();
            const auto* plate = name->GetComponent<platform::SpriteRenderer>();
            ASSERT_NE(plate, nullptr) << "the name stands on a plate";
            const float scale = name->LossyScale().x;
            const float linePoints = text->characterSize * scale * pointsPerUnit;
            const std::string what = "\"" + text->text + "\"" + at;
            // The limit is on the font size, not on the line height. With a line height of 1.25
            // em, say, a 12-point font needs lines of 15 points.
            EXPECT_GE(linePoints / lineHeightPerEm, 12.0f) << what << ": a 12-point font at least";
            const float textPoints = font->Layout(text->text, linePoints / lineHeightPerEm).width;
            const float platePoints = plate->size.x * scale * pointsPerUnit;
            EXPECT_LE(textPoints, platePoints) << what << " runs off its plate";
            // The camera looks at the middle of the screen, so half the screen's width is added to
            // the distance from it. At 64 points to a unit on a screen 360 points wide, a name one
            // unit right of the camera is centred at 64 + 180 = 244.
            const float centre =
                (name->Position().x - camera->Object().Position().x) * pointsPerUnit +
                static_cast<float>(screen.width) / screen.density / 2;
            EXPECT_GE(centre - platePoints / 2, -0.5f) << what << " leaves the screen";
            EXPECT_LE(centre + platePoints / 2,
                      static_cast<float>(screen.width) / screen.density + 0.5f)
                << what << " leaves the screen";
            // Depth orders the world: nearer (smaller z) is drawn over. Lines and every globe's
            // symbols, wherever they turn, stay behind the name.
            for (const platform::SceneObject* o : scene.AllObjects()) {
                if (const auto* line = o->GetComponent<platform::LineRenderer>()) {
                    // A straight segment is nowhere nearer than the nearer of its two ends, so
                    // checking the points covers the whole line.
                    for (const glm::vec3& p : line->Positions()) {
                        EXPECT_GT(p.z, name->Position().z) << what << ": a line crosses it";
                    }
                }
                if (const auto* orbit = o->GetComponent<OrbitAround>();
                    orbit != nullptr && orbit->objectToOrbit) {
                    // The radius of a symbol's orbit around its globe. At its nearest the symbol
                    // is this much closer to the camera than the globe's centre, so with a centre
                    // at z 3 and a reach of 1 the name has to lie below 2.
                    const float reach =
                        LevelOrbitGenerator::RADIUS_FACTOR * content::MapLook::NODE_SCALE;
                    EXPECT_GT(orbit->objectToOrbit->Position().z - reach, name->Position().z)
                        << what << ": a globe's symbol can cross it";
                }
            }
        }
        // A node's id reads at 12 points where the map is laid out for an upright phone of 360
        // points or more (landscape shrinks the whole map to the screen's height).
        const bool upright = screen.height > screen.width;
        const float pointsTall = static_cast<float>(screen.height) / screen.density;
        // Looks at the scene that the last level of the loop above left behind. Of the sizes
        // tried, 320 by 568 is too short for this check, while 1080 by 1920 at density 3 is just
        // tall enough: 1920 / 3 = 640.
        for (const platform::SceneObject* o : platform::SceneManager::ActiveScene().AllObjects()) {
            const auto* id = o->GetComponent<platform::TextMesh>();
            if (id == nullptr || o->Name() != "Label" || !upright || pointsTall < 640) {
                continue;
            }
            const platform::Camera* camera = platform::Camera::Main();
            const float pointsPerUnit = pointsTall / (2 * camera->orthographicSize);
            EXPECT_GE(id->characterSize * o->LossyScale().x * pointsPerUnit / lineHeightPerEm,
                      12.0f)
                << "the id \"" << id->text << "\" at " << screen.width << "x" << screen.height;
        }
        // The title keeps clear of the theme switch at the bar's right end.
        const auto rectOf = [](const char* n) {
            return platform::SceneManager::ActiveScene()
                .Find(n)
                ->GetComponent<platform::UiElement>()
                ->ScreenRect();
        };
        const platform::UiRect title = rectOf("Title");
        const platform::UiRect toggle = rectOf("ThemeSwitch");
        EXPECT_LE(title.max.x, toggle.min.x) << "the title runs under the theme switch" << at;
    }
}

TEST_F(TextFitTest, TheTestVideoFitsAndCoversTheHintDialog) {
    for (const ScreenSize screen : SCREENS) {
        platform::Screen::Set(screen.width, screen.height, screen.density);
        StartLevel("+1");
        Show("HintConfirmationMenu");
        platform::TestVideoOverlay::Create(platform::TestModeAds::VIDEO_LENGTH, nullptr, nullptr);
        Frame();
        ExpectTextsFit("the test video's countdown");
        // The video's length is in seconds and the tests run 60 frames to a second; ten more
        // frames carry it past its end. A video of 5 seconds, say, takes 310 frames.
        Idle(static_cast<int>(platform::TestModeAds::VIDEO_LENGTH * 60) + 10);
        ExpectTextsFit("the test video's end");

        // The video's backdrop is opaque, covers the screen and comes after the whole dialog.
        const std::vector<platform::UiDrawItem> items = DrawList();
        int backdrop = -1;
        int dialogText = -1;
        for (int i = 0; i < static_cast<int>(items.size()); ++i) {
            const platform::UiDrawItem& item = items[i];
            // Takes the first image exactly as large as the screen that comes after some dialog
            // text. A full-screen image painted before that text, such as a dimmer behind the
            // dialog, cannot be mistaken for the video's backdrop.
            if (item.kind == platform::UiDrawItem::Kind::Image &&
                item.rect.min == glm::vec2(0, 0) &&
                item.rect.max == glm::vec2(screen.width, screen.height) && backdrop < 0 &&
                dialogText >= 0) {
                backdrop = i;
            }
            // Keeps the last match, even after a backdrop was found. Dialog text painted on top of
            // the backdrop therefore moves this index beyond it and fails the comparison below.
            if (item.text.find("Watch a short video") != std::string::npos) {
                dialogText = i;
            }
        }
        ASSERT_GE(dialogText, 0) << "the hint dialog should be open under the video";
        EXPECT_GT(backdrop, dialogText)
            << "nothing opaque covers the dialog at " << screen.width << "x" << screen.height;
        // Without a backdrop the index is still -1: the expectation above has failed already, and
        // the list must not be indexed with it.
        if (backdrop >= 0) {
            EXPECT_EQ(items[backdrop].color.a, 1.0f);
        }
        platform::SceneManager::LoadSceneNow("LevelsMap");  // the overlay goes with its scene
    }
}

}  // namespace
