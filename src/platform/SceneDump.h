#pragma once
// The scene as JSON (`--dump-scene FILE`), for bug reports and end-to-end tests:
//
//   {"scene":"EmptySimple","frame":600,"gameTime":9.98,"realTime":10.2,"masterVolumeDb":0,
//    "objects":[{"name","tag","active","screenRect":[x,y,w,h]}...],
//    "widgets":[{"name","visible","interactable","screenRect":[x,y,w,h]}...], ...}
//
// Objects in tree order (roots in sibling order, each object before its children), inactive ones
// too; widgets are the objects with a UiElement, in the same order. Rectangles are in window
// points with y down (WindowPoints.h), as ScreenRectOf finds them; null without a camera.
// `active` is active in the hierarchy; a widget is `visible` when active with a non-zero alpha
// through its widget ancestors, `interactable` when it is a control that would take a press;
// a widget with a label also has its `text`. `masterVolumeDb` is the mixer's master level
// (-80 silent), null when it has none. `gameTime` is the game seconds the frames passed on
// (scaled: it stands still while the game is paused), `realTime` the seconds since the process
// started by the wall's clock.
// The game adds its own part through a SceneDumpPart.

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/core/Status.h"

namespace platform {

class Scene;

/// Adds a game's own keys to a dump (called after the engine's part).
using SceneDumpPart = std::function<void(nlohmann::ordered_json& dump)>;

/// The engine's part of the dump of `scene` at frame `frame`, then `part`'s, if any.
nlohmann::ordered_json DumpScene(const Scene& scene, int frame, const SceneDumpPart& part = {});

/// Writes DumpScene as one JSON document to `path`. Fails when the file cannot be written.
Status WriteSceneDump(const std::string& path, const Scene& scene, int frame,
                      const SceneDumpPart& part = {});

}  // namespace platform
