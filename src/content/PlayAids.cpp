#include "content/PlayAids.h"

#include "board/BoardHistory.h"
#include "board/TapPlacement.h"
#include "board/TrueEquationMarks.h"
#include "board/WrongBoardMarks.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiImage.h"

namespace sumcross::content {

namespace {

constexpr platform::Color ICON{0.13f, 0.55f, 0.6f, 1};

platform::SceneObject* BuildUndoButton(platform::Scene& scene, platform::SceneObject* canvas,
                                       BoardHistory* history) {
    // HudLayout places it, in the corner opposite the hint button.
    platform::SceneObject* o = scene.CreateObject("UndoButton", canvas);
    o->AddComponent<platform::UiElement>();
    o->AddComponent<platform::UiImage>()->sprite = "buttonOutline";
    auto* button = o->AddComponent<platform::UiButton>();
    const platform::Ref<BoardHistory> ref = history;
    button->AddClickHandler(
        [] { platform::Audio::Play("button", 0.5f, platform::AudioMixer::MASTER_GROUP); });
    button->AddClickHandler([ref] {
        if (BoardHistory* h = ref.Get()) {
            h->Undo();
        }
    });
    platform::SceneObject* icon = scene.CreateObject("Icon", o);
    icon->AddComponent<platform::UiElement>()->Stretch(14);
    auto* image = icon->AddComponent<platform::UiImage>();
    image->sprite = "undo";
    image->color = ICON;
    image->raycastTarget = false;
    return o;
}

}  // namespace

platform::SceneObject* BuildPlayAids(platform::Scene& scene, platform::SceneObject* engine,
                                     platform::SceneObject* canvas) {
    auto* history = engine->AddComponent<BoardHistory>();
    engine->AddComponent<TapPlacement>();
    // After the WinChecker (added before): they read the colours and the win of this frame.
    engine->AddComponent<WrongBoardMarks>();
    engine->AddComponent<TrueEquationMarks>();
    auto* wrong =
        scene.CreateObject(WrongBoardMarks::SOUND_OBJECT)->AddComponent<platform::AudioSource>();
    wrong->clip = "wrong";
    wrong->volume = 0.5f;
    return BuildUndoButton(scene, canvas, history);
}

}  // namespace sumcross::content
