/*
 * Keeps a small badge on the tiles of equations that the board's model reports as true. Start
 * subscribes to the model, and each notice of a finished check leads to Follow, which shows the
 * badges of the equations true now and then hides those left over from the pass before. The tile
 * list kept between passes is what tells it which badges to hide.
 */
#include "board/TrueEquationMarks.h"

#include <algorithm>

#include "game/Palette.h"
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
        // A tile that never had a badge needs none made just to be hidden.
        if (!shown) {
            return;
        }
        const auto* sprite = tile.GetComponent<platform::SpriteRenderer>();
        const float side = sprite != nullptr ? sprite->DrawnSize().x : 1.5f;
        badge = tile.GetScene().CreateObject(MARK_NAME, &tile);
        // Both the offset and the size scale with the tile: for a side of 1.5 the centre lies 0.48
        // out and the badge is 0.48 wide, so it ends at 0.72, inside the half side of 0.75.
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

void TrueEquationMarks::Start() {
    if (GameEngine* engine = GameEngine::Instance()) {
        engine->board.Listen(this, [this](const BoardModel::Notice& notice) {
            if (notice.checked) {
                Follow();
            }
        });
    }
}

void TrueEquationMarks::Follow() {
    const GameEngine* engine = GameEngine::Instance();
    if (engine == nullptr) {
        return;
    }
    const std::vector<bool>& truth = engine->board.EquationTruth();
    std::vector<platform::Ref<platform::SceneObject>> marked;
    // Bounded by both lists, so a result and an equation list of different lengths cannot be read
    // past the end.
    for (size_t i = 0; i < truth.size() && i < engine->equations.size(); ++i) {
        if (!truth[i]) {
            continue;
        }
        for (const PlaceHolder* cell : engine->equations[i]) {
            if (platform::SceneObject* tile = engine->board.TileIn(cell)) {
                // A tile where two true equations cross is added twice, which does no harm as the
                // list is only searched.
                marked.emplace_back(tile);
                Show(*tile, true);
            }
        }
    }
    for (const platform::Ref<platform::SceneObject>& tile : marked_) {
        // Tiles destroyed since the last pass are skipped, and a tile that still belongs to
        // another true equation keeps its badge.
        if (tile && std::find(marked.begin(), marked.end(), tile) == marked.end()) {
            Show(*tile.Get(), false);
        }
    }
    marked_ = std::move(marked);
}

}  // namespace sumcross
