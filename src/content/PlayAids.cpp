#include "content/PlayAids.h"

#include "board/BoardHistory.h"
#include "board/TapPlacement.h"
#include "board/TrueEquationMarks.h"
#include "board/WrongBoardMarks.h"
#include "game/engine/GameEngine.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioMixer.h"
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

// Of the hint button's size, on the other side and a button higher (points): the bottom row
// stays free for loose tiles of a crowded board.
constexpr float EDGE = 32;
constexpr float UNDO_BUTTON_SIZE = 84;

// Undo can act only while the board is played and has a step to take back; otherwise it looks
// and is switched off.
class UndoButtonState : public platform::Component {
public:
    platform::Ref<BoardHistory> history;
    platform::Ref<platform::UiButton> button;

    void Update() override {
        platform::UiButton* b = button.Get();
        const BoardHistory* h = history.Get();
        const GameEngine* engine = GameEngine::Instance();
        if (b == nullptr) {
            return;
        }
        const bool can = h != nullptr && h->UndoDepth() > 0 && engine != nullptr &&
                         engine->GameState() == GameState::Playing;
        if (b->Enabled() != can) {
            b->SetEnabled(can);
        }
    }
};

void BuildUndoButton(platform::Scene& scene, platform::SceneObject* canvas, BoardHistory* history) {
    platform::SceneObject* o = scene.CreateObject("UndoButton", canvas);
    o->AddComponent<platform::UiElement>()->Place({0, 0}, {EDGE, EDGE + 16 + UNDO_BUTTON_SIZE + 20},
                                                  {UNDO_BUTTON_SIZE, UNDO_BUTTON_SIZE});
    auto* face = o->AddComponent<platform::UiImage>();
    face->sprite = "button";
    Painted::Paint(*face, PaletteRole::Primary);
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
    Painted::Paint(*image, PaletteRole::OnPrimary);
    image->raycastTarget = false;
    auto* state = o->AddComponent<UndoButtonState>();
    state->history = history;
    state->button = button;
    state->Update();
}

}  // namespace

void BuildPlayAids(platform::Scene& scene, platform::SceneObject* engine,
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
    BuildUndoButton(scene, canvas, history);
}

}  // namespace sumcross::content
