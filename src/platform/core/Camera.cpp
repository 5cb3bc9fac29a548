/*
 * Picks the camera of the active scene and converts between screen pixels and world units. Both
 * conversions pass through a range of -1 to 1 across the screen, scaled by orthographicSize
 * vertically and by that times the aspect horizontally, so they undo each other. Screen size is
 * read on every call, so a resize takes effect at once.
 */
#include "platform/core/Camera.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"

namespace platform {

Camera* Camera::Main() {
    // Tiles ask every physics step; the answer changes only when the scene or its camera does.
    static Ref<Camera> cached;
    static std::uint64_t cachedScene = 0;
    Scene& scene = SceneManager::ActiveScene();
    // The scene id is compared as well, so a camera cached for one scene is not returned for
    // another.
    if (Camera* camera = cached.Get();
        camera != nullptr && cachedScene == scene.Id() && camera->IsActiveAndEnabled()) {
        return camera;
    }
    cached = FindMain(scene);
    cachedScene = scene.Id();
    return cached.Get();
}

Camera* Camera::FindMain(Scene& scene) {
    Camera* first = nullptr;
    for (Camera* camera : scene.FindObjectsOfType<Camera>()) {
        if (camera->Object().CompareTag("MainCamera")) {
            return camera;
        }
        // Kept as the fallback while the search for a tagged camera goes on.
        if (first == nullptr) {
            first = camera;
        }
    }
    return first;
}

float Camera::Aspect() const {
    return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}

float Camera::WorldUnitsPerPixel() const {
    return 2.0f * orthographicSize / static_cast<float>(Screen::Height());
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
    const glm::vec3 eye = Object().Position();
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    // On a 1920 x 1080 screen with size 5, x = 1920 maps to 1, then to 1 * 1.778 * 5, about 8.89
    // units right of the eye; x = 960 maps to the eye itself.
    return {eye.x + (screen.x / w * 2.0f - 1.0f) * Aspect() * orthographicSize,
            eye.y + (screen.y / h * 2.0f - 1.0f) * orthographicSize, eye.z + screen.z};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    const glm::vec3 eye = Object().Position();
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    return {((world.x - eye.x) / (Aspect() * orthographicSize) + 1.0f) * 0.5f * w,
            ((world.y - eye.y) / orthographicSize + 1.0f) * 0.5f * h, world.z - eye.z};
}

}  // namespace platform
