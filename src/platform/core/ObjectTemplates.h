#pragma once
// Object templates: named recipes for object trees, copied into the scene on demand.
//
// A template is registered once under its resource path ("PlaceHolder", "Operations/Division")
// with a function that fills a fresh root object (transform, tag, children, components). Every
// instantiation runs it anew, so each copy gets fresh components. A component field may keep a
// `const ObjectTemplate*`; templates live for the whole run.

#include <functional>
#include <string>
#include <string_view>

namespace platform {

class SceneObject;
class Scene;

struct ObjectTemplate {
    std::string path;
    std::function<void(SceneObject& root)> build;
};

class ObjectTemplates {
public:
    static void Register(std::string path, std::function<void(SceneObject& root)> build);
    /// The template at `path`; null (and an error logged) when there is none.
    static const ObjectTemplate* Load(std::string_view path);
    static void Clear();
};

/// Copies the template into the active scene at the top level, at the template's own
/// placement. Its components get Awake and OnEnable once the whole copy exists.
SceneObject* Instantiate(const ObjectTemplate& objectTemplate);
SceneObject* Instantiate(const ObjectTemplate& objectTemplate, Scene& scene);

}  // namespace platform
