#pragma once
// Scenes by name: registration, the scene on screen now, loading, and the scene-loaded event.
//
// LoadScene only asks; the switch happens at the end of the frame (Engine::RunFrame): the old
// scene's objects are destroyed (OnDisable, OnDestroy), the new scene is built and its objects
// get Awake and OnEnable, then the scene-loaded handlers run, then the new scene's first frame.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class Scene;

enum class LoadSceneMode { Single };

class SceneManager {
public:
    /// Fills a fresh scene with its objects. Runs inside Scene::BeginBuild/EndBuild.
    using SceneBuilder = std::function<void(Scene&)>;
    using LoadedHandler = std::function<void(Scene&, LoadSceneMode)>;

    static void RegisterScene(std::string name, SceneBuilder builder);
    static bool HasScene(std::string_view name);

    /// Replaces the current scene at the end of the frame. An unknown name is logged as an
    /// error and the current scene stays.
    static void LoadScene(std::string_view name);
    /// Builds the scene now (used at start-up and by tests, outside any frame).
    static bool LoadSceneNow(std::string_view name);

    /// The scene on screen now; never null (an empty scene before the first load).
    static Scene& ActiveScene();

    /// Adds a scene-loaded handler under `owner` (one handler per owner).
    static void AddSceneLoadedHandler(const void* owner, LoadedHandler handler);
    static void RemoveSceneLoadedHandler(const void* owner);

    /// Called by the engine at the end of a frame; true when a new scene was loaded.
    static bool ApplyPendingLoad();
    /// Destroys the current scene and forgets registrations (tests, shutdown).
    static void Reset();
};

}  // namespace platform
