/*
 * Turns a scene into one ordered JSON document and writes it to a file. AddTree walks the
 * hierarchy from the roots and fills two lists side by side: an entry per object, and a further
 * one for an object with a UiElement. DumpScene then adds the clock and mixer values and hands the
 * document to the caller's part last, and WriteSceneDump prints the result.
 */
#include "platform/SceneDump.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/ScreenRect.h"
#include "platform/ui/UiControl.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiLabel.h"

namespace platform {

namespace {

using Json = nlohmann::ordered_json;

Json RectOf(const platform::SceneObject& object) {
    const auto rect = platform::WindowRectOf(object);
    // An object without a rectangle gets an explicit null, so the key is present either way.
    return rect ? Json(*rect) : Json(nullptr);
}

// The alpha a widget is drawn with: its own times its widget ancestors'.
float DrawnAlpha(const SceneObject& object) {
    float alpha = 1.0f;
    // Objects without a UiElement don't end the climb: 0.5 below a plain object below 0.5 gives
    // 0.25, and a single zero on the way gives 0.
    for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
        if (const UiElement* widget = o->GetComponent<UiElement>()) {
            alpha *= widget->alpha;
        }
    }
    return alpha;
}

void AddTree(const SceneObject& object, Json& objects, Json& widgets) {
    const bool active = object.ActiveInHierarchy();
    objects.push_back(Json{{"name", object.Name()},
                           {"tag", object.Tag()},
                           {"active", active},
                           {"screenRect", RectOf(object)}});
    if (object.GetComponent<UiElement>() != nullptr) {
        const UiControl* control = object.GetComponent<UiControl>();
        Json widget{{"name", object.Name()},
                    {"visible", active && DrawnAlpha(object) > 0.0f},
                    {"interactable", control != nullptr && control->Interactable()},
                    {"screenRect", RectOf(object)}};
        if (const UiLabel* label = object.GetComponent<UiLabel>()) {
            widget["text"] = label->text;
        }
        widgets.push_back(std::move(widget));
    }
    for (int i = 0; i < object.ChildCount(); ++i) {
        AddTree(*object.Child(i), objects, widgets);
    }
}

}  // namespace

Json DumpScene(const Scene& scene, int frame, const SceneDumpPart& part) {
    Json objects = Json::array();
    Json widgets = Json::array();
    for (const SceneObject* root : scene.Roots()) {
        AddTree(*root, objects, widgets);
    }
    // What the player hears, beside what the widgets show of it.
    float masterDb = 0;
    // 0 is a real level, so the returned flag, not the value, decides between a number and null.
    const bool hasMaster = Audio::Mixer().GetFloat(AudioMixer::MASTER_VOLUME, masterDb);
    Json dump{{"scene", scene.Name()},
              {"frame", frame},
              {"gameTime", Time::GameTime()},
              {"realTime", Time::RealTime()},
              {"masterVolumeDb", hasMaster ? Json(masterDb) : Json(nullptr)},
              {"objects", std::move(objects)},
              {"widgets", std::move(widgets)}};
    // Calling an empty std::function would throw. The part gets the filled document by reference,
    // so it can change the engine's keys as well as add its own.
    if (part) {
        part(dump);
    }
    return dump;
}

Status WriteSceneDump(const std::string& path, const Scene& scene, int frame,
                      const SceneDumpPart& part) {
    std::ofstream out(path);
    // The scene is walked only once the file is open; a failed open falls through to the error
    // below.
    if (out) {
        out << DumpScene(scene, frame, part).dump() << '\n';
    }
    if (!out) {
        return Status::Error("cannot write the scene dump " + path + ": " + std::strerror(errno));
    }
    return Status::Ok();
}

}  // namespace platform
