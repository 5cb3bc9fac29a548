/*
 * Recomputes the widget boxes only when a snapshot of the scene, screen and main camera differs
 * from the one stored with the last result.
 */
#include "board/WidgetBoxCache.h"

#include "platform/core/Camera.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"

namespace sumcross {

WidgetBoxCache::Layout WidgetBoxCache::Now() {
    const platform::Scene& scene = platform::SceneManager::ActiveScene();
    Layout now;
    now.scene = scene.Id();
    now.structure = scene.StructureVersion();
    now.width = platform::Screen::Width();
    now.height = platform::Screen::Height();
    now.density = platform::Screen::Density();
    // With no main camera these fields keep their zero defaults.
    if (const platform::Camera* camera = platform::Camera::Main()) {
        now.camera = camera->Object().Position();
        now.cameraSize = camera->orthographicSize;
    }
    return now;
}

const std::vector<MathLoader::Box>& WidgetBoxCache::Get() {
    const Layout now = Now();
    // An empty layout_ means nothing has been computed yet, so the first call always does the
    // work.
    if (!layout_ || !(*layout_ == now)) {
        boxes_ = MathLoader::WidgetBoxes();
        layout_ = now;
        ++computations_;
    }
    return boxes_;
}

}  // namespace sumcross
