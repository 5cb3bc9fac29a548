#pragma once
// The dark look of both scenes (the palette's dark table, game/Palette.h) and the sun/moon
// switch between the looks.

#include <glm/vec2.hpp>

#include "game/Palette.h"

namespace platform {
class Scene;
class SceneObject;
}  // namespace platform

namespace sumcross::content {

/// Keeps `scene` in the current theme (on its main camera). Call once the camera exists.
void AddThemeSupport(platform::Scene& scene);

/// A square outlined button showing a moon in the light theme and a sun in the dark one, its
/// outline and icon in `ink`; a press switches the theme and stores the choice.
platform::SceneObject* BuildThemeSwitch(platform::Scene& scene, platform::SceneObject* parent,
                                        glm::vec2 anchor, glm::vec2 offset, float side,
                                        PaletteRole ink);

/// Theme support and the switch in the pause menu ("PauseMenu"), once the scene is built.
void AddThemeToPuzzle(platform::Scene& scene);
/// Theme support and the switch in the map's top bar ("TopBar"), once the map is built.
void AddThemeToMap(platform::Scene& scene);

}  // namespace sumcross::content
