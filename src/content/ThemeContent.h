#pragma once
// The dark look of both scenes and the sun/moon switch between the looks.
//
// The dark palette names, for each colour the content is built with, its dark variant: deep
// blue-grey backgrounds and bars, dark cards with light text, brighter outlines and icons,
// darker button fills under white captions. Tiles, cells, nodes and their marks keep their
// colours (the tiles stay warm); text over them stays dark.

#include <glm/vec2.hpp>
#include <optional>

#include "platform/core/Color.h"

namespace platform {
class Scene;
class SceneObject;
}  // namespace platform

namespace sumcross {
struct ThemePart;
}

namespace sumcross::content {

/// The dark variant of a part of the content, or none to keep it as built.
std::optional<platform::Color> DarkVariantOf(const ThemePart& part);

/// Keeps `scene` in the current theme (on its main camera). Call once the camera exists.
void AddThemeSupport(platform::Scene& scene);

/// A square outlined button showing a moon in the light theme and a sun in the dark one, its
/// outline and icon in `ink`; a press switches the theme and stores the choice.
platform::SceneObject* BuildThemeSwitch(platform::Scene& scene, platform::SceneObject* parent,
                                        glm::vec2 anchor, glm::vec2 offset, float side,
                                        platform::Color ink);

/// Theme support and the switch in the pause menu ("PauseMenu"), once the scene is built.
void AddThemeToPuzzle(platform::Scene& scene);
/// Theme support and the switch in the map's top bar ("TopBar"), once the map is built.
void AddThemeToMap(platform::Scene& scene);

}  // namespace sumcross::content
