#include "board/TrueEquationMarks.h"

#include "board/LinkageUtils.h"
#include "board/WinChecker.h"
#include "game/engine/GameEngine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/SpriteRenderer.h"

namespace sumcross {

namespace {

// Tucked into the top right corner, clear of the character and inside the rounded square.
constexpr float BADGE_SIZE = 0.32f;    // of the tile's side
constexpr float BADGE_OFFSET = 0.32f;  // badge centre from the tile centre, of the side

}  // namespace

void TrueEquationMarks::Show(platform::SceneObject& tile, bool shown) {
    platform::SceneObject* badge = tile.FindChild(MARK_NAME);
    if (badge == nullptr) {
        if (!shown) {
            return;
        }
        const auto* sprite = tile.GetComponent<platform::SpriteRenderer>();
        const float side = sprite != nullptr ? sprite->DrawnSize().x : 1.5f;
        badge = tile.GetScene().CreateObject(MARK_NAME, &tile);
        badge->SetLocalPosition({BADGE_OFFSET * side, BADGE_OFFSET * side, 0});
        auto* image = badge->AddComponent<platform::SpriteRenderer>();
        image->sprite = "badge";
        image->size = {BADGE_SIZE * side, BADGE_SIZE * side};
        image->color = Palette::Current(PaletteRole::Badge);
        image->sortingOrder = 3;
    }
    if (badge->ActiveSelf() != shown) {
        badge->SetActive(shown);
    }
}

void TrueEquationMarks::Update() {
    const GameEngine* engine = GameEngine::Instance();
    // The colours stand still outside Playing (and after the win the board stays green).
    if (engine == nullptr || engine->GameState() == GameState::Paused) {
        return;
    }
    for (platform::SceneObject* tile : LinkageUtils::FindAllMathObjects()) {
        const auto* sprite = tile->GetComponent<platform::SpriteRenderer>();
        Show(*tile, sprite != nullptr && sprite->color == WinChecker::CORRECT_COLOR);
    }
}

}  // namespace sumcross
