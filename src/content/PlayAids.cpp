#include "content/PlayAids.h"

#include "board/BoardHistory.h"
#include "board/TapPlacement.h"
#include "board/TrueEquationMarks.h"
#include "board/WrongBoardMarks.h"
#include "content/Widgets.h"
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

/// HudLayout places it.
platform::SceneObject* BuildUndoButton(platform::Scene& scene, platform::SceneObject* canvas,
                                       BoardHistory* history) {
    const platform::Ref<BoardHistory> ref = history;
    const glm::vec2 unplaced{0, 0};
    platform::UiButton* button = Button(scene, "UndoButton", canvas, unplaced, unplaced, unplaced,
                                        "buttonOutline", platform::Color::White(), [ref] {
                                            if (BoardHistory* h = ref.Get()) {
                                                h->Undo();
                                            }
                                        });
    Icon(scene, "Icon", &button->Object(), "undo", 14, ICON);
    return &button->Object();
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
