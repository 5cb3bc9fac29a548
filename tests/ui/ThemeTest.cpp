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
#include "content/GlobeSymbolFacing.h"
#include "content/MapScene.h"
#include "game/Palette.h"
#include "levels/map/LevelsMapLoader.h"
#include "levels/map/OrbitAround.h"
#include "platform/core/Screen.h"
#include "platform/render/BackgroundGradient.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiControl.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"
#include "ui/Painted.h"

using namespace sumcross;
using platform::Color;
using platform::SceneObject;

namespace {

// Measures the colours of both looks instead of comparing pictures. The free functions turn two
// colours into a contrast ratio and find the sprite under a world text; ExpectReadable applies
// them to the active scene, looking for the ground behind each visible text or icon. Tests change
// the look by the switch, by Theme::Set or by an override for the run, and let a frame pass before
// they read parts that are already painted. The override belongs to no scene, so it is ended after
// each test.
double Linear(float c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
// The weights add up to 1, so white gives 1 and black 0, while pure green alone gives 0.7152.
// Alpha is ignored: a see-through colour is measured as if it were solid.
double Luminance(Color c) {
    return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}
// The lighter colour goes on top, so the order of the arguments does not matter. Black on white
// gives 1.05 / 0.05 = 21 and two equal colours give 1; the added 0.05 also keeps black from
// dividing by zero.
double Contrast(Color a, Color b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

/// The sprite a world text is drawn over: its own (a name's plate), its parent's (a tile's
/// character) or a sibling's (a node's id over its sphere); null over the sky.
const platform::SpriteRenderer* SpriteUnder(const SceneObject& o) {
    if (const auto* own = o.GetComponent<platform::SpriteRenderer>()) {
        return own;
    }
    const SceneObject* parent = o.Parent();
    if (parent == nullptr) {
        return nullptr;
    }
    if (const auto* p = parent->GetComponent<platform::SpriteRenderer>()) {
        return p;
    }
    // Tried last, and the first match in child order wins. A sibling with a text of its own is
    // passed over, since its sprite is the plate of that text and not the ground of this one.
    for (const SceneObject* sibling : parent->Children()) {
        if (sibling != &o && sibling->GetComponent<platform::TextMesh>() == nullptr) {
            if (const auto* s = sibling->GetComponent<platform::SpriteRenderer>()) {
                return s;
            }
        }
    }
    return nullptr;
}

class ThemeTest : public testsupport::PuzzleFixture {
protected:
    void SetUp() override {
        PuzzleFixture::SetUp();
        content::RegisterMapScene();  // the real map, not the fixture's stand-in
    }
    void TearDown() override {
        // A leftover override would go before the stored choice and decide the look of the next
        // test.
        Theme::OverrideForRun(std::nullopt);
        PuzzleFixture::TearDown();
    }
    static platform::Scene& Scene() { return platform::SceneManager::ActiveScene(); }
    static platform::BackgroundGradient* Sky() {
        return Scene().FindObjectOfType<platform::BackgroundGradient>();
    }
    // With a second name, looks for that child under the first object. A missing object records a
    // failure and gives a default colour, so the test goes on; an object that is found must carry
    // a UiImage.
    static Color ImageOf(const char* path0, const char* path1 = nullptr) {
        SceneObject* o = Scene().Find(path0);
        if (path1 != nullptr && o != nullptr) {
            o = o->FindChild(path1);
        }
        EXPECT_NE(o, nullptr) << path0;
        return o != nullptr ? o->GetComponent<platform::UiImage>()->color : Color{};
    }
    // Reads the preference itself and not what Theme makes of it, so an override or the fallback
    // to light does not show here.
    static std::string Stored() { return platform::PlayerPrefs::GetString(Theme::KEY, ""); }
    // A failed load ends this helper only, not the test that called it.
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
            // Holds one colour when an image or sprite lies behind, and two when it is the sky,
            // where both ends of the covered band must pass.
            std::vector<Color> behind;
            Color ink;
            double minimum = 4.5;
            std::pair<float, float> skyBand{0, 1};  // where the sky lies behind, 0 bottom
            if (const auto* label = o->GetComponent<platform::UiLabel>()) {
                if (label->text.empty()) {
                    continue;
                }
                ink = label->color;
                skyBand = SkyBand(*o);
                // The nearest opaque image behind it; outlines and the dim layer let it through.
                for (const SceneObject* p = o; p != nullptr && behind.empty(); p = p->Parent()) {
                    const auto* image = p->GetComponent<platform::UiImage>();
                    // From an alpha of 0.9 the image counts as solid and its colour is compared
                    // alone, without what still shines through it.
                    if (image != nullptr && image->color.a >= 0.9f &&
                        image->sprite != "buttonOutline") {
                        behind.push_back(image->color);
                    }
                }
            } else if (const auto* text = o->GetComponent<platform::TextMesh>()) {
                if (text->text.empty() || text->color.a < 0.5f) {
                    continue;  // a globe's symbol fading in or out
                }
                if (BehindItsNode(*o)) {
                    continue;  // decoration dimmed on purpose, covered by the node
                }
                ink = text->color;
                // With no sprite the band stays at 0 to 1: a world text has no widget rectangle,
                // so it must be readable on the sky's top and bottom colours alike.
                if (const auto* sprite = SpriteUnder(*o)) {
                    behind.push_back(sprite->color);
                }
            } else if (const auto* icon = o->GetComponent<platform::UiImage>();
                       icon != nullptr && IsIcon(*o)) {
                ink = icon->color;
                minimum = 3.0;  // non-text contrast
                // Starts at the parent, unlike the search for a label, because the icon's own
                // image is the ink and would be compared with itself.
                for (const SceneObject* p = o->Parent(); p != nullptr && behind.empty();
                     p = p->Parent()) {
                    const auto* image = p->GetComponent<platform::UiImage>();
                    if (image != nullptr && image->color.a >= 0.9f &&
                        image->sprite != "buttonOutline") {
                        behind.push_back(image->color);
                    }
                }
            } else {
                continue;
            }
            if (behind.empty()) {
                // The sky runs from the bottom colour at 0 to the top colour at 1. A label over
                // the band 0.9 to 1 is compared with the colour nine tenths of the way up and with
                // the top colour.
                behind = {Color::Lerp(sky->bottom, sky->top, skyBand.first),
                          Color::Lerp(sky->bottom, sky->top, skyBand.second)};
            }
            for (Color b : behind) {
                EXPECT_GE(Contrast(ink, b), minimum)
                    << where << ": " << o->Name() << " (" << ink.r << ", " << ink.g << ", " << ink.b
                    << ") on (" << b.r << ", " << b.g << ", " << b.b << ")" << At();
            }
            ++texts;
        }
        // Fails when nothing was examined, which would otherwise pass as readable. Icons are in
        // this count too.
        EXPECT_GT(texts, 0) << where;
    }

    /// The heights (0 at the bottom, 1 at the top) between which a widget covers the sky.
    static std::pair<float, float> SkyBand(const SceneObject& o) {
        const auto* element = o.GetComponent<platform::UiElement>();
        const float h = static_cast<float>(platform::Screen::Height());
        if (element == nullptr || h <= 0) {
            return {0, 1};
        }
        const platform::UiRect r = element->ScreenRect();
        return {std::clamp(r.min.y / h, 0.0f, 1.0f), std::clamp(r.max.y / h, 0.0f, 1.0f)};
    }
    /// A globe's symbol on the far half of its globe.
    static bool BehindItsNode(const SceneObject& o) {
        const auto* facing = o.GetComponent<content::GlobeSymbolFacing>();
        const auto* orbit = o.GetComponent<OrbitAround>();
        if (facing == nullptr || orbit == nullptr || !orbit->objectToOrbit) {
            return false;
        }
        return content::GlobeSymbolFacing::FarSide(
                   o.Position().z, orbit->objectToOrbit->Position().z, facing->radius) > 0.45f;
    }
    /// An icon of a control that can act now (a switched-off one is drawn faded on purpose).
    static bool IsIcon(const SceneObject& o) {
        const auto* image = o.GetComponent<platform::UiImage>();
        const SceneObject* parent = o.Parent();
        if (image == nullptr || image->raycastTarget || image->sprite == "buttonOutline" ||
            parent == nullptr) {
            return false;
        }
        const auto* control = parent->GetComponent<platform::UiControl>();
        return control != nullptr && control->Interactable();
    }
    // Added to failure messages because the same checks run at several sizes and in both looks.
    static std::string At() {
        return " at " + std::to_string(platform::Screen::Width()) + "x" +
               std::to_string(platform::Screen::Height()) + (Theme::IsDark() ? " dark" : " light");
    }
};

TEST_F(ThemeTest, TheSwitchTurnsBothScenesDarkAtOnceAndIsKept) {
    StartLevel("+1", std::vector<std::string>{"2+7=9"});
    // Copied before the switch. Nothing is stored at this point, so the level opens in the light
    // look.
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
    // The switch shows the look it leads to: the sun while dark, the moon while light.
    EXPECT_TRUE(Scene().Find("ThemeSwitch")->FindChild("Sun")->ActiveSelf());
    EXPECT_FALSE(Scene().Find("ThemeSwitch")->FindChild("Moon")->ActiveSelf());

    // The map is loaded after the switch and so has to be built dark. The tap further down then
    // tests the other case, a map already on screen that must be repainted.
    OpenMap();
    EXPECT_LT(Luminance(Sky()->top), 0.05) << "the map opens dark";
    EXPECT_LT(Luminance(ImageOf("TopBar")), 0.05);
    // Kept as a value, since the next tap repaints the same image and its alpha has to be compared
    // afterwards.
    const Color darkBar = ImageOf("TopBar");
    Tap("ThemeSwitch");
    Frame();
    EXPECT_EQ(Stored(), "light");
    EXPECT_GT(Luminance(Sky()->top), 0.3) << "back to the light map at once";
    EXPECT_GT(Luminance(ImageOf("TopBar")), Luminance(darkBar));
    EXPECT_NEAR(ImageOf("TopBar").a, darkBar.a, 1e-6) << "alpha is left as built";
}

TEST_F(ThemeTest, APartPaintedLaterTakesTheCurrentLookAndFollowsTheNextChange) {
    StartLevel("+1");
    Idle(2);
    Theme::Set(ThemeName::Dark);
    Frame();
    // Created after the change and its frame, so the dark colour can come only from Paint and not
    // from a repaint of the scene.
    SceneObject* late = Scene().CreateObject("LateCard", Scene().Find("Canvas"));
    late->AddComponent<platform::UiElement>();
    auto* image = late->AddComponent<platform::UiImage>();
    image->sprite = "card";
    Painted::Paint(*image, PaletteRole::Card);
    image->color.a = 0.4f;  // an animation's fade
    EXPECT_EQ(image->color, Palette::Dark(PaletteRole::Card).WithAlpha(0.4f));
    Theme::Set(ThemeName::Light);
    Frame();
    EXPECT_EQ(image->color, Palette::Light(PaletteRole::Card).WithAlpha(0.4f))
        << "the look changes, the alpha stays";

    // A hidden dialog changes with the look, so it opens in it.
    const auto* card = Scene()
                           .Find("PauseMenu")
                           ->FindChild("Screen")
                           ->FindChild("Card")
                           ->GetComponent<platform::UiImage>();
    // The pause menu is never opened in this test, so its card is repainted while it is inactive.
    Theme::Set(ThemeName::Dark);
    Frame();
    EXPECT_EQ(card->color, Palette::Dark(PaletteRole::Card));
}

TEST_F(ThemeTest, EveryInkRoleStandsOutFromTheRoleItIsDrawnOnInBothTables) {
    using R = PaletteRole;
    // An ink drawn on several grounds has a row for each, because passing on one says nothing
    // about the others. The padlock, for example, is listed on a locked node and on both ends of
    // the map's sky.
    const struct {
        R ink, on;
        double least;  // 4.5 for text, 3 for icons and focus rings
    } pairs[] = {
        {R::Text, R::Card, 4.5},
        {R::OnPrimary, R::Primary, 4.5},
        {R::Secondary, R::Card, 4.5},
        {R::OnMapPrimary, R::MapPrimary, 4.5},
        {R::BarText, R::Bar, 4.5},
        {R::HudText, R::SkyTop, 4.5},
        {R::ToastText, R::Toast, 4.5},
        {R::NameText, R::NamePlate, 4.5},
        {R::TileInk, R::Tile, 4.5},
        {R::TileInk, R::Correct, 4.5},
        {R::TileInk, R::NodeOpen, 4.5},
        {R::TileInk, R::NodeLocked, 4.5},
        {R::TileInk, R::NodeCompleted, 4.5},
        {R::GlobeNear, R::MapSkyTop, 4.5},
        {R::GlobeNear, R::MapSkyBottom, 4.5},
        {R::Bulb, R::Primary, 3},
        {R::BarInk, R::Bar, 3},
        {R::Focus, R::Card, 3},
        {R::Badge, R::Correct, 3},
        {R::Padlock, R::NodeLocked, 3},
        {R::Padlock, R::MapSkyTop, 3},
        {R::Padlock, R::MapSkyBottom, 3},
    };
    // Compares the table entries directly, with no scene built, so a bad pair is found even if no
    // screen shows it in the other test.
    for (ThemeName theme : {ThemeName::Light, ThemeName::Dark}) {
        for (const auto& pair : pairs) {
            EXPECT_GE(Contrast(Palette::Of(pair.ink, theme), Palette::Of(pair.on, theme)),
                      pair.least)
                << "role " << static_cast<int>(pair.ink) << " on role " << static_cast<int>(pair.on)
                << " in the " << Theme::NameOf(theme) << " table";
        }
    }
}

TEST_F(ThemeTest, TheSpecifiedTintsKeepTheirValuesInBothLooks) {
    for (ThemeName theme : {ThemeName::Light, ThemeName::Dark}) {
        EXPECT_EQ(Palette::Of(PaletteRole::Tile, theme), (Color{0.8f, 0.49f, 0.16f, 1}));
        EXPECT_EQ(Palette::Of(PaletteRole::Correct, theme), (Color{0, 1, 0, 1}));
    }
    // The win check's colours must equal the palette's, or a tile would change its tint depending
    // on which of the two coloured it last.
    EXPECT_EQ(WinChecker::DEFAULT_COLOR, (Color{0.8f, 0.49f, 0.16f, 1}));
    EXPECT_EQ(WinChecker::CORRECT_COLOR, (Color{0, 1, 0, 1}));
    EXPECT_EQ(LevelsMapLoader::LINE_COLOR, Color::Black());
}

TEST_F(ThemeTest, ARunsOverrideIsNotKeptAndTheSwitchEndsIt) {
    // Set before the level starts, so the scene is built in the override and not repainted into
    // it.
    Theme::OverrideForRun(ThemeName::Dark);
    StartLevel("+1", std::vector<std::string>{"2+7=9"});
    EXPECT_TRUE(Theme::IsDark());
    EXPECT_LT(Luminance(Sky()->top), 0.05);
    EXPECT_EQ(Stored(), "");
    // Choosing a look both stores it and ends the override; if the override stayed, the look would
    // still be dark here.
    Theme::Set(ThemeName::Light);
    Frame();
    EXPECT_FALSE(Theme::IsDark());
    EXPECT_EQ(Stored(), "light");
    EXPECT_EQ(Sky()->top, Palette::Light(PaletteRole::SkyTop));
}

TEST_F(ThemeTest, AReadOnceScopeStillFollowsTheSwitchAndTheOverride) {
    {
        const Theme::ReadOnce look;
        // This read comes first on purpose: an answer kept for the whole scope would be light and
        // would fail the next check.
        EXPECT_FALSE(Theme::IsDark());
        Theme::Set(ThemeName::Dark);
        EXPECT_TRUE(Theme::IsDark()) << "the switch inside a scene's build";
        Theme::OverrideForRun(ThemeName::Light);
        EXPECT_FALSE(Theme::IsDark()) << "an override inside it";
    }
    // The light override never replaced the dark choice stored inside the scope, so ending it
    // brings dark back.
    Theme::OverrideForRun(std::nullopt);
    EXPECT_TRUE(Theme::IsDark()) << "after it, the stored choice again";
}

TEST_F(ThemeTest, AStoredValueThatIsNeitherLookIsLightWithAWarning) {
    platform::PlayerPrefs::SetString(Theme::KEY, "sepia");
    // Has to exist before the look is read, because that read writes the warning.
    testsupport::LogCapture log;
    EXPECT_EQ(Theme::Current(), ThemeName::Light);
    EXPECT_TRUE(log.ContainsSubstring("Stored theme \"sepia\""));
    EXPECT_EQ(Stored(), "sepia") << "nothing stored is lost";
}

TEST_F(ThemeTest, EveryTextAndIconIsReadableInBothLooksAtEverySize) {
    struct Size {
        int w, h;
    };
    for (const Size size :
         {Size{320, 568}, Size{360, 640}, Size{390, 844}, Size{844, 390}, Size{1920, 1080}}) {
        // Set before the scenes are loaded, so they are laid out for this size from the start.
        platform::Screen::Set(size.w, size.h, 1);
        for (ThemeName theme : {ThemeName::Light, ThemeName::Dark}) {
            Theme::Set(theme);
            UserData::SetCurrentLevel("+ +1");  // the map shows this level's name
            StartLevel("+ +1", std::vector<std::string>{"2+7=9", "4+2=6"});
            // Solves one of the two equations: its tiles turn green while the level is not yet
            // won, so no win card covers the HUD.
            Fill(0, "2+7=9");  // green tiles with their dark characters
            Idle(5);
            ExpectReadable("puzzle HUD and tiles");
            // The dialogs are shown from code, which also reaches those that need a failed hint or
            // a win. Each is closed before the next opens, so only one is measured at a time.
            for (const char* menu : {"PauseMenu", "HintConfirmationMenu", "HintErrorRetryDialog",
                                     "WinMenu", "DailyWinMenu"}) {
                ModalMenu* m = MenuNamed(menu);
                ASSERT_NE(m, nullptr) << menu;
                m->Show();
                Idle(15);
                ExpectReadable(menu);
                m->Close();
                Idle(2);
            }
            OpenMap();
            Idle(60);
            ExpectReadable("map");
            // Stricter than the search above, which takes an image as solid from 0.9: the bars
            // must let nothing through at all.
            for (const char* bar : {"TopBar", "BottomBar"}) {
                EXPECT_EQ(ImageOf(bar).a, 1.0f) << bar << " is opaque" << At();
            }
            SceneObject* quit = Scene().Find("QuitMenu");
            ASSERT_NE(quit, nullptr);
            auto* quitMenu = quit->GetComponent<ModalMenu>();
            ASSERT_NE(quitMenu, nullptr);
            quitMenu->Show();
            Idle(15);
            ExpectReadable("map's quit dialog");
            quitMenu->Close();
            Idle(2);
            for (const char* dialog : {"StatsMenu", "EndlessMenu"}) {
                auto* menu = Scene().Find(dialog)->GetComponent<ModalMenu>();
                menu->Show();
                Idle(15);
                ExpectReadable(std::string("map's ") + dialog);
                menu->Close();
                Idle(2);
            }
        }
    }
}

TEST_F(ThemeTest, UndoLooksAndIsSwitchedOffWithNothingToUndo) {
    StartLevel("+1", std::vector<std::string>{"2+7=9"});
    Idle(2);
    const auto* undo = Scene().Find("UndoButton")->GetComponent<platform::UiButton>();
    EXPECT_FALSE(undo->Interactable()) << "a fresh board has nothing to undo";
    // Places a single tile of the five in the equation, so there is a move to take back and the
    // level is not won.
    Fill(0, "2");
    Idle(30);
    EXPECT_TRUE(undo->Interactable()) << "a placement can be taken back";
}

}  // namespace
