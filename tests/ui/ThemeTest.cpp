// The dark theme: the sun/moon switch in the pause menu and on the map turns both scenes dark
// at once and is kept under "theme"; --theme's override is not kept; a stored value that is
// neither look falls back to light; and in the dark look every text has a WCAG contrast of at
// least 4.5:1 against what lies behind it, in the HUD, every dialog, on tiles and on the map.
#include "game/Theme.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../LogCapture.h"
#include "board/PuzzleFixture.h"
#include "board/WinChecker.h"
#include "content/MapScene.h"
#include "platform/render/BackgroundGradient.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"
#include "ui/ThemeApplier.h"

using namespace sumcross;
using platform::Color;
using platform::SceneObject;

namespace {

double Linear(float c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double Luminance(Color c) {
    return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}
double Contrast(Color a, Color b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class ThemeTest : public testsupport::PuzzleFixture {
protected:
    void SetUp() override {
        PuzzleFixture::SetUp();
        content::RegisterMapScene();  // the real map, not the fixture's stand-in
    }
    void TearDown() override {
        Theme::OverrideForRun(std::nullopt);
        PuzzleFixture::TearDown();
    }
    static platform::Scene& Scene() { return platform::SceneManager::ActiveScene(); }
    static platform::BackgroundGradient* Sky() {
        return Scene().FindObjectOfType<platform::BackgroundGradient>();
    }
    static Color ImageOf(const char* path0, const char* path1 = nullptr) {
        SceneObject* o = Scene().Find(path0);
        if (path1 != nullptr && o != nullptr) {
            o = o->FindChild(path1);
        }
        EXPECT_NE(o, nullptr) << path0;
        return o != nullptr ? o->GetComponent<platform::UiImage>()->color : Color{};
    }
    static std::string Stored() { return platform::PlayerPrefs::GetString(Theme::KEY, ""); }
    void OpenMap() {
        ASSERT_TRUE(platform::SceneManager::LoadSceneNow("LevelsMap"));
        Idle(3);
    }

    /// Every visible text of the scene against what lies behind it.
    static void ExpectReadable(const std::string& where) {
        const platform::BackgroundGradient* sky = Sky();
        ASSERT_NE(sky, nullptr);
        int texts = 0;
        for (SceneObject* o : Scene().AllObjects()) {
            if (!o->ActiveInHierarchy()) {
                continue;
            }
            std::vector<Color> behind;
            Color ink;
            if (const auto* label = o->GetComponent<platform::UiLabel>()) {
                if (label->text.empty()) {
                    continue;
                }
                ink = label->color;
                // The nearest opaque image behind it; outlines and the dim layer let it through.
                for (const SceneObject* p = o; p != nullptr && behind.empty(); p = p->Parent()) {
                    const auto* image = p->GetComponent<platform::UiImage>();
                    if (image != nullptr && image->color.a >= 0.9f &&
                        image->sprite != "buttonOutline") {
                        behind.push_back(image->color);
                    }
                }
            } else if (const auto* text = o->GetComponent<platform::TextMesh>()) {
                if (text->text.empty() || text->color.a < 0.5f) {
                    continue;  // a globe's symbol fading in or out
                }
                ink = text->color;
                if (const auto* sprite = ThemeApplier::SpriteUnder(*o)) {
                    behind.push_back(sprite->color);
                }
            } else {
                continue;
            }
            if (behind.empty()) {
                behind = {sky->top, sky->bottom};
            }
            for (Color b : behind) {
                EXPECT_GE(Contrast(ink, b), 4.5) << where << ": " << o->Name();
            }
            ++texts;
        }
        EXPECT_GT(texts, 0) << where;
    }
};

TEST_F(ThemeTest, TheSwitchTurnsBothScenesDarkAtOnceAndIsKept) {
    StartLevel("+1", std::vector<std::string>{"2+7=9"});
    const Color lightTop = Sky()->top;
    Tap("PauseButton");
    Idle(15);
    Tap("ThemeSwitch");
    Frame();
    EXPECT_EQ(Stored(), "dark");
    EXPECT_TRUE(Theme::IsDark());
    EXPECT_LT(Luminance(Sky()->top), Luminance(lightTop));
    SceneObject* card = Scene().Find("PauseMenu")->FindChild("Screen")->FindChild("Card");
    EXPECT_LT(Luminance(card->GetComponent<platform::UiImage>()->color), 0.05);
    EXPECT_TRUE(Scene().Find("ThemeSwitch")->FindChild("Sun")->ActiveSelf());
    EXPECT_FALSE(Scene().Find("ThemeSwitch")->FindChild("Moon")->ActiveSelf());

    OpenMap();
    EXPECT_LT(Luminance(Sky()->top), 0.05) << "the map opens dark";
    EXPECT_LT(Luminance(ImageOf("TopBar")), 0.05);
    const Color darkBar = ImageOf("TopBar");
    Tap("ThemeSwitch");
    Frame();
    EXPECT_EQ(Stored(), "light");
    EXPECT_GT(Luminance(Sky()->top), 0.3) << "back to the light map at once";
    EXPECT_GT(Luminance(ImageOf("TopBar")), Luminance(darkBar));
    EXPECT_NEAR(ImageOf("TopBar").a, darkBar.a, 1e-6) << "alpha is left as built";
}

TEST_F(ThemeTest, APartMadeInTheFrameAnotherObjectGoesIsThemedToo) {
    // The map's globes do this: one set of symbols goes as another comes, so the scene keeps
    // its number of objects.
    StartLevel("+1");
    Idle(2);
    const auto* card = Scene()
                           .Find("PauseMenu")
                           ->FindChild("Screen")
                           ->FindChild("Card")
                           ->GetComponent<platform::UiImage>();
    const Color lightCard = card->color;
    SceneObject* leaving = Scene().CreateObject("Leaving");
    Frame();
    Theme::Set(ThemeName::Dark);
    Frame();
    ASSERT_LT(Luminance(card->color), 0.05);

    const size_t objects = Scene().AllObjects().size();
    Scene().DestroyImmediate(leaving);
    SceneObject* late = Scene().CreateObject("LateCard", Scene().Find("Canvas"));
    late->AddComponent<platform::UiElement>();
    auto* image = late->AddComponent<platform::UiImage>();
    image->sprite = card->sprite;
    image->color = lightCard;
    ASSERT_EQ(Scene().AllObjects().size(), objects);
    Idle(2);
    EXPECT_LT(Luminance(image->color), 0.05) << "the new card is dark like the others";
}

TEST_F(ThemeTest, ARunsOverrideIsNotKeptAndTheSwitchEndsIt) {
    Theme::OverrideForRun(ThemeName::Dark);
    StartLevel("+1", std::vector<std::string>{"2+7=9"});
    EXPECT_TRUE(Theme::IsDark());
    EXPECT_LT(Luminance(Sky()->top), 0.05);
    EXPECT_EQ(Stored(), "");
    Theme::Set(ThemeName::Light);
    Frame();
    EXPECT_FALSE(Theme::IsDark());
    EXPECT_EQ(Stored(), "light");
    EXPECT_EQ(Sky()->top, platform::BackgroundGradient::DefaultTop);
}

TEST_F(ThemeTest, AStoredValueThatIsNeitherLookIsLightWithAWarning) {
    platform::PlayerPrefs::SetString(Theme::KEY, "sepia");
    testsupport::LogCapture log;
    EXPECT_EQ(Theme::Current(), ThemeName::Light);
    EXPECT_TRUE(log.ContainsSubstring("Stored theme \"sepia\""));
    EXPECT_EQ(Stored(), "sepia") << "nothing stored is lost";
}

TEST_F(ThemeTest, EveryTextIsReadableInTheDarkLook) {
    Theme::Set(ThemeName::Dark);
    StartLevel("+ +1", std::vector<std::string>{"2+7=9", "4+2=6"});
    Fill(0, "2+7=9");  // green tiles with their dark characters
    Idle(5);
    ExpectReadable("puzzle HUD and tiles");
    for (const char* menu :
         {"PauseMenu", "HintConfirmationMenu", "HintErrorRetryDialog", "WinMenu"}) {
        ModalMenu* m = MenuNamed(menu);
        ASSERT_NE(m, nullptr) << menu;
        m->Show();
        Idle(15);
        ExpectReadable(menu);
        m->Close();
        Idle(2);
    }
    // The globes draw their places from the random source: seeded afresh, the map looks the same
    // however many draws the puzzle before it took.
    testsupport::SeedRandom(12345, "the map");
    OpenMap();
    Idle(60);
    ExpectReadable("map");
    SceneObject* quit = Scene().Find("QuitMenu");
    ASSERT_NE(quit, nullptr);
    auto* quitMenu = quit->GetComponent<ModalMenu>();
    ASSERT_NE(quitMenu, nullptr);
    quitMenu->Show();
    Idle(15);
    ExpectReadable("map's quit dialog");
}

}  // namespace
