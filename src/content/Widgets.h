#pragma once
// The widget toolkit of the game's scenes: screen-space objects placed in points (see
// platform/ui/UiElement.h), labels, icons and buttons, and the one sound every button makes.
// Scenes build their HUDs and dialogs from these instead of adding the components by hand.
// Colours are palette roles (Painted), so every widget follows the look.

#include <functional>
#include <glm/vec2.hpp>
#include <string>

#include "game/Palette.h"

namespace platform {
class Scene;
class SceneObject;
class UiButton;
class UiImage;
class UiLabel;
}  // namespace platform

namespace sumcross::content {

/// An object with a UiElement under `parent` (null: the top level), placed as UiElement's
/// defaults say until the caller places it.
platform::SceneObject* Widget(platform::Scene& scene, const std::string& name,
                              platform::SceneObject* parent);

/// A widget `size` points large whose `anchor` (0..1 of the parent, also its pivot) sits
/// `offset` points from the same point of its parent.
platform::SceneObject* Placed(platform::Scene& scene, const std::string& name,
                              platform::SceneObject* parent, glm::vec2 anchor, glm::vec2 offset,
                              glm::vec2 size);

/// A widget over the whole of its parent, `inset` points in from each edge.
platform::SceneObject* Stretched(platform::Scene& scene, const std::string& name,
                                 platform::SceneObject* parent, float inset = 0);

/// A label on a widget that has none yet, centred in it.
platform::UiLabel* AddLabel(platform::SceneObject& widget, const std::string& text, float fontSize,
                            PaletteRole ink);

/// A label over the whole of `parent`, centred.
platform::UiLabel* Label(platform::Scene& scene, const std::string& name,
                         platform::SceneObject* parent, const std::string& text, float fontSize,
                         PaletteRole ink);

/// A picture over the whole of `parent`, `inset` points in; presses go through it to the
/// parent.
platform::UiImage* Icon(platform::Scene& scene, const std::string& name,
                        platform::SceneObject* parent, const std::string& sprite, float inset,
                        PaletteRole ink);

/// A placed button whose face is `sprite` tinted `face`. A click plays the button sound, then
/// `onClick` (if any; more handlers may be added to the button).
platform::UiButton* Button(platform::Scene& scene, const std::string& name,
                           platform::SceneObject* parent, glm::vec2 anchor, glm::vec2 offset,
                           glm::vec2 size, const std::string& sprite, PaletteRole face,
                           std::function<void()> onClick = {});

/// The sound of a pressed button, on the mixer's master group.
void PlayButtonSound();

}  // namespace sumcross::content
