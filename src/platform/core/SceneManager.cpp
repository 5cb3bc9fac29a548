/*
 * Keeps the scene builders by name, the one active scene and the handlers to call after a load. A
 * load is a request stored by name and carried out later by ApplyPendingLoad, which unloads the
 * old scene, runs the builder inside a build and then informs the handlers. All state sits in a
 * single registry shared by the static methods.
 */
#include "platform/core/SceneManager.h"

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace platform {

namespace {

struct SceneRegistry {
    // The transparent comparison lets find() take a string_view without making a string.
    std::map<std::string, SceneManager::SceneBuilder, std::less<>> builders;
    std::unique_ptr<Scene> active;
    std::optional<std::string> pending;
    std::vector<std::pair<const void*, SceneManager::LoadedHandler>> handlers;
};

SceneRegistry& Registry() {
    // Created on first use, so scenes can be registered even while other static objects are being
    // initialised.
    static SceneRegistry registry;
    return registry;
}

}  // namespace

void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
    Registry().builders[std::move(name)] = std::move(builder);
}

bool SceneManager::HasScene(std::string_view name) {
    return Registry().builders.find(name) != Registry().builders.end();
}

void SceneManager::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        LogError("LoadScene: no scene named '" + std::string(name) + "'");
        return;
    }
    // A single slot: a second request before the switch replaces the first.
    Registry().pending = std::string(name);
}

bool SceneManager::LoadSceneNow(std::string_view name) {
    LoadScene(name);
    return ApplyPendingLoad();
}

Scene& SceneManager::ActiveScene() {
    SceneRegistry& r = Registry();
    // Made on demand, so callers get a valid reference before the first load and after Reset.
    if (!r.active) {
        r.active = std::make_unique<Scene>("");
    }
    return *r.active;
}

void SceneManager::AddSceneLoadedHandler(const void* owner, LoadedHandler handler) {
    // Replacing a handler also moves its owner to the end of the calling order.
    RemoveSceneLoadedHandler(owner);
    Registry().handlers.emplace_back(owner, std::move(handler));
}

void SceneManager::RemoveSceneLoadedHandler(const void* owner) {
    std::erase_if(Registry().handlers, [owner](const auto& h) { return h.first == owner; });
}

bool SceneManager::ApplyPendingLoad() {
    SceneRegistry& r = Registry();
    if (!r.pending) {
        return false;
    }
    const std::string name = std::move(*r.pending);
    // Cleared before any callback runs, so a LoadScene made by a callback, the builder or a
    // handler stays pending for the next call.
    r.pending.reset();
    auto builder = r.builders.find(name);
    if (builder == r.builders.end()) {
        return false;
    }
    // The old scene's objects are destroyed before the new ones exist, while it is still the
    // active scene, so their last callbacks find their own scene.
    if (r.active) {
        r.active->Unload();
    }
    r.active.reset();
    r.active = std::make_unique<Scene>(name);
    Scene& scene = *r.active;
    scene.BeginBuild();
    builder->second(scene);
    scene.EndBuild();
    // Handlers may add or remove handlers: run a snapshot, skipping ones removed meanwhile.
    const auto snapshot = r.handlers;
    for (const auto& [owner, handler] : snapshot) {
        const bool stillThere = std::any_of(r.handlers.begin(), r.handlers.end(),
                                            [o = owner](const auto& h) { return h.first == o; });
        if (stillThere) {
            handler(scene, LoadSceneMode::Single);
        }
    }
    return true;
}

void SceneManager::Reset() {
    SceneRegistry& r = Registry();
    if (r.active) {
        // Unloaded while still registered as active, so last callbacks that ask for the active
        // scene get this one and not a new empty one.
        r.active->Unload();
    }
    r.active.reset();
    r.pending.reset();
    r.handlers.clear();
    r.builders.clear();
}

}  // namespace platform
