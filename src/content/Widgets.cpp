/*
 * Helpers that assemble UI objects in layers: Widget creates an object with a UI element, Placed
 * and Stretched lay it out, and Label, Icon and Button add the visible component on top. Colours
 * are given as palette roles through Painted::Paint instead of fixed values. The returned pointers
 * let a caller keep or adjust what was made.
 */
#include "content/Widgets.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"
#include "ui/Painted.h"

namespace sumcross::content {

namespace {

constexpr const char* BUTTON_CLIP = "button";
constexpr float BUTTON_VOLUME = 0.5f;

}  // namespace

// The element has no layout yet; Placed and Stretched set it right after this call.
platform::SceneObject* Widget(platform::Scene& scene, const std::string& name,
                              platform::SceneObject* parent) {
    platform::SceneObject* o = scene.CreateObject(name, parent);
    o->AddComponent<platform::UiElement>();
    return o;
}

platform::SceneObject* Placed(platform::Scene& scene, const std::string& name,
                              platform::SceneObject* parent, glm::vec2 anchor, glm::vec2 offset,
                              glm::vec2 size) {
    platform::SceneObject* o = Widget(scene, name, parent);
    o->GetComponent<platform::UiElement>()->Place(anchor, offset, size);
    return o;
}

platform::SceneObject* Stretched(platform::Scene& scene, const std::string& name,
                                 platform::SceneObject* parent, float inset) {
    platform::SceneObject* o = Widget(scene, name, parent);
    o->GetComponent<platform::UiElement>()->Stretch(inset);
    return o;
}

// Puts the text on the given widget itself, whereas Label first creates a child stretched over its
// parent.
platform::UiLabel* AddLabel(platform::SceneObject& widget, const std::string& text, float fontSize,
                            PaletteRole ink) {
    auto* label = widget.AddComponent<platform::UiLabel>();
    label->text = text;
    label->fontSize = fontSize;
    Painted::Paint(*label, ink);
    return label;
}

platform::UiLabel* Label(platform::Scene& scene, const std::string& name,
                         platform::SceneObject* parent, const std::string& text, float fontSize,
                         PaletteRole ink) {
    return AddLabel(*Stretched(scene, name, parent), text, fontSize, ink);
}

platform::UiImage* Icon(platform::Scene& scene, const std::string& name,
                        platform::SceneObject* parent, const std::string& sprite, float inset,
                        PaletteRole ink) {
    auto* image = Stretched(scene, name, parent, inset)->AddComponent<platform::UiImage>();
    image->sprite = sprite;
    Painted::Paint(*image, ink);
    // An icon often lies on top of a button, as in the theme switch; ignoring raycasts lets the
    // press reach the button beneath.
    image->raycastTarget = false;
    return image;
}

platform::UiButton* Button(platform::Scene& scene, const std::string& name,
                           platform::SceneObject* parent, glm::vec2 anchor, glm::vec2 offset,
                           glm::vec2 size, const std::string& sprite, PaletteRole face,
                           std::function<void()> onClick) {
    platform::SceneObject* o = Placed(scene, name, parent, anchor, offset, size);
    auto* image = o->AddComponent<platform::UiImage>();
    image->sprite = sprite;
    Painted::Paint(*image, face);
    auto* button = o->AddComponent<platform::UiButton>();
    // Registered apart from the caller's action, so a button made without one still clicks
    // audibly.
    button->AddClickHandler(PlayButtonSound);
    // Calling an empty std::function throws, so an empty one is not registered.
    if (onClick) {
        // The parameter is this function's own copy, so it can be moved; it must not be used after
        // this.
        button->AddClickHandler(std::move(onClick));
    }
    return button;
}

void PlayButtonSound() {
    platform::Audio::Play(BUTTON_CLIP, BUTTON_VOLUME, platform::AudioMixer::MASTER_GROUP);
}

}  // namespace sumcross::content
