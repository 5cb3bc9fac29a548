/*
 * Attaches a theme applier to a scene and builds the button that flips between the light and dark
 * looks. A press calls Theme::Set; the icon component compares Theme::Version in its Update and
 * swaps moon and sun when it has changed. The puzzle and map functions find the switch's parent by
 * name, so they must run after it is built, and they leave the switch out if it is absent.
 */
#include "content/ThemeContent.h"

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
#include "ui/Painted.h"
#include "ui/ThemeApplier.h"

namespace sumcross::content {

namespace {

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
        // SetActive is called only when the state really changes, and an icon that no longer
        // exists is skipped.
        if (platform::SceneObject* m = moon.Get(); m != nullptr && m->ActiveSelf() == dark) {
            m->SetActive(!dark);
        }
        if (platform::SceneObject* s = sun.Get(); s != nullptr && s->ActiveSelf() != dark) {
            s->SetActive(dark);
        }
    }

private:
    // Differs from any version that is not negative, so the first Update sets the icons.
    int shown_ = -1;
};

}  // namespace

void AddThemeSupport(platform::Scene& scene) {
    platform::SceneObject* camera = nullptr;
    // The first object found with a camera carries the applier; a scene without one gets an object
    // just for it.
    for (platform::SceneObject* o : scene.AllObjects()) {
        if (o->GetComponent<platform::Camera>() != nullptr) {
            camera = o;
            break;
        }
    }
    if (camera == nullptr) {
        camera = scene.CreateObject("Theme");
    }
    camera->AddComponent<ThemeApplier>();
}

platform::SceneObject* BuildThemeSwitch(platform::Scene& scene, platform::SceneObject* parent,
                                        glm::vec2 anchor, glm::vec2 offset, float side,
                                        PaletteRole ink) {
    // Outline and icon in one colour, as the other buttons beside it.
    platform::SceneObject* o =
        &Button(scene, "ThemeSwitch", parent, anchor, offset, {side, side}, "buttonOutline", ink,
                [] { Theme::Set(Theme::IsDark() ? ThemeName::Light : ThemeName::Dark); })
             ->Object();
    // The inset scales with the button: a side of 72 leaves about 13 points round the icon.
    auto icon = [&](const char* name, const char* sprite) {
        return &Icon(scene, name, o, sprite, side * 0.18f, ink)->Object();
    };
    auto* state = o->AddComponent<ThemeSwitchIcon>();
    state->moon = icon("Moon", "moon");
    state->sun = icon("Sun", "sun");
    // Must follow the two assignments above: Update records the version even when the icons are
    // unset, and would then not touch them until the next theme change.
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
        BuildThemeSwitch(scene, card, {0.5f, 0.5f}, {96, -120}, 72, PaletteRole::Secondary);
    }
}

void AddThemeToMap(platform::Scene& scene) {
    AddThemeSupport(scene);
    if (platform::SceneObject* bar = scene.Find("TopBar")) {
        BuildThemeSwitch(scene, bar, {1, 0.5f}, {-40, 0}, 64, PaletteRole::BarInk);
    }
}

}  // namespace sumcross::content
