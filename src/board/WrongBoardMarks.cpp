/*
 * Outlines the tiles of false equations on a full board and takes the outlines away when a link of
 * those equations changes. Start subscribes to the board's model, and a notice that carries both
 * kinds of news is handled links first, so outdated marks are gone before Judge looks for new
 * ones. Each entry of marked_ pairs an equation with the tiles it held when it was marked, and
 * outlines are added and removed in step with those entries.
 */
#include "board/WrongBoardMarks.h"

#include <algorithm>
#include <cmath>

#include "board/MathLoader.h"
#include "board/MathObject.h"
#include "board/PlaceHolder.h"
#include "game/Palette.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"

namespace sumcross {

namespace {

constexpr float SHAKE_AMPLITUDE = 0.09f;  // world units, fading to 0
constexpr float SHAKE_HERTZ = 12.0f;

}  // namespace

std::vector<platform::Ref<platform::SceneObject>> WrongBoardMarks::TilesOf(
    const Equation& equation) {
    std::vector<platform::Ref<platform::SceneObject>> tiles;
    const GameEngine* engine = GameEngine::Instance();
    for (const PlaceHolder* cell : equation) {
        // One entry is made per cell, in order; an empty cell or a missing engine gives an empty
        // reference.
        tiles.emplace_back(engine != nullptr ? engine->board.TileIn(cell) : nullptr);
    }
    return tiles;
}

std::vector<size_t> WrongBoardMarks::MarkedEquations() const {
    std::vector<size_t> indices;
    for (const Marked& m : marked_) {
        indices.push_back(m.equation);
    }
    return indices;
}

void WrongBoardMarks::AddMark(platform::SceneObject& tile) {
    if (tile.FindChild(MARK_NAME) != nullptr) {
        return;  // a crossing tile of two false equations has one outline
    }
    platform::SceneObject* mark = tile.GetScene().CreateObject(MARK_NAME, &tile);
    auto* ring = mark->AddComponent<platform::SpriteRenderer>();
    ring->sprite = "ring";
    const auto* sprite = tile.GetComponent<platform::SpriteRenderer>();
    // Eight percent larger than the tile, so that the ring shows around its edge: 1.5 becomes
    // 1.62.
    ring->size = (sprite != nullptr ? sprite->DrawnSize() : glm::vec2(1.5f, 1.5f)) * 1.08f;
    ring->color = Palette::Current(PaletteRole::Wrong);
    ring->sortingOrder = 3;
    // Only the outline and the label shake. The tile object itself is not moved, so its place in
    // the cell is not disturbed.
    StartTask(Shake(mark, tile.FindChild(MathLoader::TEXT_CHILD)));
}

platform::Task WrongBoardMarks::Shake(platform::Ref<platform::SceneObject> mark,
                                      platform::Ref<platform::SceneObject> text) {
    // The label's resting place is remembered because each frame sets an offset from it; adding to
    // the last position instead would let the label drift.
    const glm::vec3 textAt = text ? text->LocalPosition() : glm::vec3(0);
    for (float t = 0; t < SHAKE_SECONDS; t += platform::Time::DeltaTime()) {
        const float fade = 1 - t / SHAKE_SECONDS;
        // 6.2831853 is two pi, so SHAKE_HERTZ counts full swings per second: 12 of them over 0.3 s
        // make 3.6 swings, shrinking as the fade runs from 1 towards 0.
        const float dx = SHAKE_AMPLITUDE * fade * std::sin(6.2831853f * SHAKE_HERTZ * t);
        // Unmark can destroy the outline in the middle of a shake, so both objects are looked up
        // on each frame and the label carries on alone.
        if (platform::SceneObject* m = mark.Get()) {
            m->SetLocalPosition({dx, 0, 0});
        }
        if (platform::SceneObject* label = text.Get()) {
            label->SetLocalPosition(textAt + glm::vec3(dx, 0, 0));
        }
        co_await platform::NextFrame{};
    }
    // The last frame of the loop usually leaves some offset, so both objects are put back exactly.
    if (platform::SceneObject* m = mark.Get()) {
        m->SetLocalPosition({0, 0, 0});
    }
    if (platform::SceneObject* label = text.Get()) {
        label->SetLocalPosition(textAt);
    }
}

void WrongBoardMarks::Unmark(size_t index) {
    // Taken out of the list before the search below, which must see only the other marked
    // equations. Left in, the entry would find its own tiles and no outline would ever be removed.
    Marked gone = std::move(marked_[index]);
    marked_.erase(marked_.begin() + static_cast<std::ptrdiff_t>(index));
    for (const platform::Ref<platform::SceneObject>& tile : gone.tiles) {
        platform::SceneObject* t = tile.Get();
        if (t == nullptr) {
            continue;
        }
        const bool stillMarked = std::any_of(marked_.begin(), marked_.end(), [&](const Marked& m) {
            return std::find(m.tiles.begin(), m.tiles.end(), tile) != m.tiles.end();
        });
        // A crossing tile keeps its outline while another marked equation still holds it.
        if (platform::SceneObject* mark = t->FindChild(MARK_NAME);
            mark != nullptr && !stillMarked) {
            t->GetScene().Destroy(mark);
        }
    }
}

void WrongBoardMarks::Start() {
    if (GameEngine* engine = GameEngine::Instance()) {
        engine->board.Listen(this, [this](const BoardModel::Notice& notice) {
            if (notice.linksChanged) {
                UnmarkMoved(notice.cells);
            }
            if (notice.checked) {
                Judge();
            }
        });
    }
}

void WrongBoardMarks::UnmarkMoved(const std::vector<const PlaceHolder*>& cells) {
    const GameEngine* engine = GameEngine::Instance();
    // A mark goes as soon as a tile of its equation moves (or leaves it).
    for (size_t i = marked_.size(); i-- > 0;) {
        const size_t equation = marked_[i].equation;
        // A mark whose equation can no longer be looked up is dropped as if it had moved.
        const bool moved =
            engine == nullptr || equation >= engine->equations.size() ||
            std::any_of(cells.begin(), cells.end(), [&](const PlaceHolder* cell) {
                const Equation& cellsOfIt = engine->equations[equation];
                return std::find(cellsOfIt.begin(), cellsOfIt.end(), cell) != cellsOfIt.end();
            });
        if (moved) {
            Unmark(i);
        }
    }
}

void WrongBoardMarks::Judge() {
    const GameEngine* engine = GameEngine::Instance();
    if (engine == nullptr || engine->GameState() != GameState::Playing) {
        return;
    }
    // Judged on a full board only: every cell holds a tile (a tile in hand has left its cell).
    for (const Equation& equation : engine->equations) {
        for (const PlaceHolder* cell : equation) {
            if (engine->board.TileIn(cell) == nullptr) {
                return;
            }
        }
    }
    const std::vector<bool>& truth = engine->board.EquationTruth();
    bool any = false;
    for (size_t i = 0; i < engine->equations.size() && i < truth.size(); ++i) {
        // Checks keep coming while a wrong board stands still; skipping equations already marked
        // keeps the shake and the sound from starting again each time.
        const bool already = std::any_of(marked_.begin(), marked_.end(),
                                         [i](const Marked& m) { return m.equation == i; });
        if (truth[i] || already) {
            continue;
        }
        Marked mark{i, TilesOf(engine->equations[i])};
        for (const platform::Ref<platform::SceneObject>& tile : mark.tiles) {
            // The full-board test above found a tile in each cell, so these references are not
            // empty.
            AddMark(*tile.Get());
        }
        marked_.push_back(std::move(mark));
        any = true;
    }
    // However many equations were newly marked in this pass, the sound starts once.
    if (!any) {
        return;
    }
    if (platform::SceneObject* o = platform::SceneManager::ActiveScene().Find(SOUND_OBJECT)) {
        if (auto* source = o->GetComponent<platform::AudioSource>()) {
            source->Play();
        }
    }
}

}  // namespace sumcross
