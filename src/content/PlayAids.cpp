/*
 * Adds the undo button and the wrong board's sound source to a puzzle scene whose engine object
 * already has its components. A press goes straight to BoardHistory, while a small component on
 * the button compares the history's depth and the game state every frame and switches the button
 * to match.
 */
#include "content/PlayAids.h"

#include "board/BoardHistory.h"
#include "board/WrongBoardMarks.h"
#include "content/Widgets.h"
#include "game/engine/GameEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiImage.h"
#include "ui/Painted.h"

namespace sumcross::content {

namespace {

// Undo can act only while the board is played and has a step to take back; otherwise it looks
// and is switched off.
class UndoButtonState : public platform::Component {
public:
    // Both are set right after the component is added; until then Update finds no button and
    // returns.
    platform::Ref<BoardHistory> history;
    platform::Ref<platform::UiButton> button;

    void Update() override {
        platform::UiButton* b = button.Get();
        const BoardHistory* h = history.Get();
        const GameEngine* engine = GameEngine::Instance();
        if (b == nullptr) {
            return;
        }
        // A missing history or engine counts as nothing to undo, so the button goes off instead of
        // the lookup failing.
        const bool can = h != nullptr && h->UndoDepth() > 0 && engine != nullptr &&
                         engine->GameState() == GameState::Playing;
        // Touches the button only when the answer changes, not on every frame.
        if (b->Enabled() != can) {
            b->SetEnabled(can);
        }
    }
};

/// HudLayout places it.
platform::SceneObject* BuildUndoButton(platform::Scene& scene, platform::SceneObject* canvas,
                                       BoardHistory* history) {
    const platform::Ref<BoardHistory> ref = history;
    // Zero position and size are placeholders until the layout sets them.
    const glm::vec2 unplaced{0, 0};
    platform::UiButton* button = Button(scene, "UndoButton", canvas, unplaced, unplaced, unplaced,
                                        "button", PaletteRole::Primary, [ref] {
                                            if (BoardHistory* h = ref.Get()) {
                                                h->Undo();
                                            }
                                        });
    Icon(scene, "Icon", &button->Object(), "undo", 14, PaletteRole::OnPrimary);
    auto* state = button->Object().AddComponent<UndoButtonState>();
    state->history = history;
    state->button = button;
    // Settles the state during the build, so a board without steps doesn't show a live button
    // before the first Update.
    state->Update();
    return &button->Object();
}

}  // namespace

platform::SceneObject* BuildPlayAids(platform::Scene& scene, platform::SceneObject* engine,
                                     platform::SceneObject* canvas) {
    // AddPuzzleComponents must have run on `engine` before this.
    auto* history = engine->GetComponent<BoardHistory>();
    // The object carries the name WrongBoardMarks declares for its sound, so the two stay matched
    // through that constant.
    auto* wrong =
        scene.CreateObject(WrongBoardMarks::SOUND_OBJECT)->AddComponent<platform::AudioSource>();
    wrong->clip = "wrong";
    wrong->volume = 0.5f;
    return BuildUndoButton(scene, canvas, history);
}

}  // namespace sumcross::content
