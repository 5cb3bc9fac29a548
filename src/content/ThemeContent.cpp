#include "content/ThemeContent.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/GlobeSymbolFacing.h"
#include "content/Widgets.h"
#include "game/Theme.h"
#include "platform/core/Camera.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiImage.h"
#include "ui/ThemeApplier.h"

namespace sumcross::content {

namespace {

using platform::Color;

bool Near(Color a, Color b) {
    return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f &&
           std::abs(a.b - b.b) < 0.02f;
}

// The light colours of the content (puzzle scene, its dialogs, the map); the puzzle scene's
// sky is the default gradient, and any sky but the map's turns the puzzle's dark one.
constexpr Color MAP_SKY_TOP{0.66f, 0.84f, 0.78f, 1};
constexpr Color MAP_SKY_BOTTOM{0.58f, 0.80f, 0.76f, 1};
constexpr Color MAP_BAR{0.20f, 0.46f, 0.52f, 1};
constexpr Color TEAL{0.13f, 0.55f, 0.6f, 1};
constexpr Color ORANGE{0.80f, 0.49f, 0.16f, 1};
constexpr Color MENU_TEXT{0.15f, 0.2f, 0.25f, 1};
constexpr Color MAP_INK{0.13f, 0.09f, 0.06f, 1};
constexpr Color WHITE{1, 1, 1, 1};

// Their dark variants.
constexpr Color DARK_SKY_TOP{0.06f, 0.08f, 0.12f, 1};
constexpr Color DARK_SKY_BOTTOM{0.13f, 0.16f, 0.22f, 1};
constexpr Color DARK_MAP_SKY_TOP{0.1f, 0.1f, 0.15f, 1};
constexpr Color DARK_MAP_SKY_BOTTOM{0.17f, 0.16f, 0.23f, 1};
constexpr Color DARK_BAR{0.11f, 0.14f, 0.19f, 1};
constexpr Color DARK_CARD{0.17f, 0.19f, 0.24f, 1};
constexpr Color LIGHT_TEXT{0.92f, 0.94f, 0.96f, 1};
constexpr Color LIGHT_TEAL{0.55f, 0.85f, 0.88f, 1};
constexpr Color DARK_TEAL_FILL{0.09f, 0.40f, 0.45f, 1};
constexpr Color DARK_ORANGE_FILL{0.62f, 0.33f, 0.08f, 1};
constexpr Color LIGHT_OUTLINE{0.72f, 0.8f, 0.86f, 1};
constexpr Color LIGHT_LINE{0.6f, 0.65f, 0.74f, 1};
constexpr Color LIGHT_ORANGE{0.95f, 0.65f, 0.35f, 1};

// Shows the switch's icon for the current theme.
class ThemeSwitchIcon : public platform::Component {
public:
    platform::Ref<platform::SceneObject> moon, sun;
    void Update() override {
        if (shown_ == Theme::Version()) {
            return;
        }
        shown_ = Theme::Version();
        const bool dark = Theme::IsDark();
        if (platform::SceneObject* m = moon.Get(); m != nullptr && m->ActiveSelf() == dark) {
            m->SetActive(!dark);
        }
        if (platform::SceneObject* s = sun.Get(); s != nullptr && s->ActiveSelf() != dark) {
            s->SetActive(dark);
        }
    }

private:
    int shown_ = -1;
};

// The globes' symbols fade from their ink towards the background behind the node; in the dark
// look from light ink towards the dark background.
class GlobeInkTheme : public platform::Component {
public:
    void Update() override {
        platform::Scene& scene = Object().GetScene();
        if (version_ == Theme::Version() && objectsSeen_ == scene.ObjectsCreated()) {
            return;
        }
        version_ = Theme::Version();
        objectsSeen_ = scene.ObjectsCreated();
        const bool dark = Theme::IsDark();
        for (GlobeSymbolFacing* facing : scene.FindObjectsOfType<GlobeSymbolFacing>()) {
            auto known = std::find_if(light_.begin(), light_.end(),
                                      [facing](const Light& l) { return l.facing == facing; });
            if (known == light_.end()) {
                light_.push_back({facing, facing->nearInk, facing->farInk});
                known = light_.end() - 1;
            }
            facing->nearInk = dark ? LIGHT_TEXT : known->nearInk;
            facing->farInk =
                dark ? Color::Lerp(LIGHT_TEXT, DARK_MAP_SKY_BOTTOM, 0.7f) : known->farInk;
        }
        std::erase_if(light_, [](const Light& l) { return !l.facing; });
    }

private:
    struct Light {
        platform::Ref<GlobeSymbolFacing> facing;
        Color nearInk, farInk;
    };
    std::vector<Light> light_;
    int version_ = -1;
    std::uint64_t objectsSeen_ = 0;
};

}  // namespace

std::optional<Color> DarkVariantOf(const ThemePart& part) {
    using Kind = ThemePart::Kind;
    const Color c = part.light;
    switch (part.kind) {
        case Kind::GradientTop:
            return Near(c, MAP_SKY_TOP) ? DARK_MAP_SKY_TOP : DARK_SKY_TOP;
        case Kind::GradientBottom:
            return Near(c, MAP_SKY_BOTTOM) ? DARK_MAP_SKY_BOTTOM : DARK_SKY_BOTTOM;
        case Kind::Image:
            if (part.sprite == "card") {
                return DARK_CARD;
            }
            if (part.sprite == "button") {
                if (Near(c, TEAL)) {
                    return DARK_TEAL_FILL;
                }
                if (Near(c, ORANGE)) {
                    return DARK_ORANGE_FILL;
                }
                return std::nullopt;
            }
            if (part.sprite == "buttonOutline" && Near(c, WHITE)) {
                return LIGHT_OUTLINE;
            }
            if (part.sprite == "buttonOutline" && Near(c, ORANGE)) {
                return LIGHT_ORANGE;
            }
            if (part.sprite.empty() && Near(c, MAP_BAR)) {
                return DARK_BAR;
            }
            if (!part.sprite.empty() && Near(c, TEAL)) {
                return LIGHT_TEAL;  // icons
            }
            return std::nullopt;
        case Kind::Label:
            if (Near(c, MENU_TEXT) || Near(c, MAP_INK)) {
                return LIGHT_TEXT;  // on cards
            }
            if (Near(c, TEAL)) {
                return LIGHT_TEAL;  // captions of outlined buttons
            }
            if (Near(c, ORANGE)) {
                return LIGHT_ORANGE;  // the map's outlined buttons
            }
            return std::nullopt;
        case Kind::LineStart:
        case Kind::LineEnd:
            // The map's lines: black on the light map, light grey on the dark one.
            return c.r + c.g + c.b < 0.3f ? std::optional<Color>(LIGHT_LINE) : std::nullopt;
        case Kind::Text:
            // Over the background (the globes' symbols) dark ink turns light; over a tile or
            // a node it stays.
            if (!part.overSprite && (Near(c, MAP_INK) || Near(c, MENU_TEXT))) {
                return LIGHT_TEXT;
            }
            return std::nullopt;
    }
    return std::nullopt;
}

void AddThemeSupport(platform::Scene& scene) {
    platform::SceneObject* camera = nullptr;
    for (platform::SceneObject* o : scene.AllObjects()) {
        if (o->GetComponent<platform::Camera>() != nullptr) {
            camera = o;
            break;
        }
    }
    if (camera == nullptr) {
        camera = scene.CreateObject("Theme");
    }
    camera->AddComponent<ThemeApplier>()->darkOf = DarkVariantOf;
}

platform::SceneObject* BuildThemeSwitch(platform::Scene& scene, platform::SceneObject* parent,
                                        glm::vec2 anchor, glm::vec2 offset, float side,
                                        platform::Color ink) {
    // Outline and icon in one colour, as the other buttons beside it.
    platform::SceneObject* o =
        &Button(scene, "ThemeSwitch", parent, anchor, offset, {side, side}, "buttonOutline", ink,
                [] { Theme::Set(Theme::IsDark() ? ThemeName::Light : ThemeName::Dark); })
             ->Object();
    auto icon = [&](const char* name, const char* sprite) {
        return &Icon(scene, name, o, sprite, side * 0.18f, ink)->Object();
    };
    auto* state = o->AddComponent<ThemeSwitchIcon>();
    state->moon = icon("Moon", "moon");
    state->sun = icon("Sun", "sun");
    state->Update();
    return o;
}

void AddThemeToPuzzle(platform::Scene& scene) {
    AddThemeSupport(scene);
    platform::SceneObject* menu = scene.Find("PauseMenu");
    platform::SceneObject* screen = menu != nullptr ? menu->FindChild("Screen") : nullptr;
    platform::SceneObject* card = screen != nullptr ? screen->FindChild("Card") : nullptr;
    if (card != nullptr) {
        // Beside the sound toggle, the other switch of the pause menu.
        BuildThemeSwitch(scene, card, {0.5f, 0.5f}, {96, -120}, 72, TEAL);
    }
}

void AddThemeToMap(platform::Scene& scene) {
    AddThemeSupport(scene);
    scene.CreateObject("GlobeInk")->AddComponent<GlobeInkTheme>();
    if (platform::SceneObject* bar = scene.Find("TopBar")) {
        BuildThemeSwitch(scene, bar, {1, 0.5f}, {-40, 0}, 64, WHITE);
    }
}

}  // namespace sumcross::content
