/*
 * Keeps a registry of build functions by path and runs them to make object trees. Register fills
 * the registry, Load hands out pointers into it, and Instantiate needs only such a template and a
 * scene.
 */
#include "platform/core/ObjectTemplates.h"

#include <map>
#include <memory>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

namespace platform {

namespace {
std::map<std::string, std::unique_ptr<ObjectTemplate>, std::less<>>& Registry() {
    static std::map<std::string, std::unique_ptr<ObjectTemplate>, std::less<>> registry;
    return registry;
}
}  // namespace

void ObjectTemplates::Register(std::string path, std::function<void(SceneObject&)> build) {
    auto& slot = Registry()[path];
    if (!slot) {
        // An existing entry is refilled in place instead of replaced, so pointers that Load gave
        // out earlier stay valid and see the new recipe.
        slot = std::make_unique<ObjectTemplate>();
    }
    slot->path = std::move(path);
    slot->build = std::move(build);
}

const ObjectTemplate* ObjectTemplates::Load(std::string_view path) {
    auto it = Registry().find(path);
    if (it == Registry().end()) {
        LogError("No object template at '" + std::string(path) + "'");
        return nullptr;
    }
    return it->second.get();
}

void ObjectTemplates::Clear() {
    Registry().clear();
}

SceneObject* Instantiate(const ObjectTemplate& objectTemplate) {
    return Instantiate(objectTemplate, SceneManager::ActiveScene());
}

SceneObject* Instantiate(const ObjectTemplate& objectTemplate, Scene& scene) {
    const std::string_view path = objectTemplate.path;
    const size_t slash = path.rfind('/');
    // The bracket covers the root and all that build adds. The root is named after the last path
    // part: "Operations/Division" gives "Division".
    scene.BeginBuild();
    SceneObject* root = scene.CreateObject(
        std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)));
    if (objectTemplate.build) {
        objectTemplate.build(*root);
    }
    scene.EndBuild();
    return root;
}

}  // namespace platform
