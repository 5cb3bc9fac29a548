/*
 * Decides in Start whether the lesson is due, and listens to the board for the first link. Update
 * builds the ghost on the first Playing frame, then moves and fades it by one clock, seconds_,
 * which wraps at CYCLE_SECONDS. wanted_ gates all of it: Stop clears it and destroys the ghost,
 * whether a tile was placed or an end of the glide has gone. Only Learnt also stores the lesson as
 * done.
 */
#include "content/FirstDragHint.h"

#include <algorithm>
#include <string>

#include "board/LinkageUtils.h"
#include "board/MathObject.h"
#include "board/PlaceHolder.h"
#include "content/BoardTemplates.h"
#include "game/LevelDef.h"
#include "game/LevelManager.h"
#include "game/LevelsData.h"
#include "game/Palette.h"
#include "game/UserData.h"
#include "game/engine/GameEngine.h"
#include "platform/core/Easing.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"

namespace sumcross::content {

namespace {
// The three phases take 1.45 s and leave 0.35 s of the 1.8 s cycle as the pause; their sum must
// not exceed CYCLE_SECONDS, or the fade is cut short.
constexpr float APPEAR = 0.25f;   // seconds of a cycle: fade in on the tile
constexpr float GLIDE = 0.9f;     // then the glide to the cell
constexpr float FADE = 0.3f;      // then the fade out in the cell; the rest is a pause
constexpr float GHOST_Z = -1.5f;  // in front of every tile, a dragged one included
}  // namespace

float FirstDragHint::GhostAlpha(float seconds) {
    if (seconds < APPEAR) {
        return seconds / APPEAR;
    }
    if (seconds < APPEAR + GLIDE) {
        return 1;
    }
    // At 1.3 s this gives 1 - 0.15 / 0.3 = 0.5. The floor makes the whole pause exactly 0, which
    // Update tests for.
    return std::max(0.0f, 1 - (seconds - APPEAR - GLIDE) / FADE);
}

float FirstDragHint::GlideFraction(float seconds) {
    // The clamp holds the ghost on the tile while it appears and in the cell while it fades; at
    // 0.7 s u is 0.45 / 0.9 = 0.5.
    const float u = std::clamp((seconds - APPEAR) / GLIDE, 0.0f, 1.0f);
    return platform::Easing::Apply(platform::Ease::InOutCubic, u);
}

void FirstDragHint::Start() {
    const auto& levels = LevelsData::GetAllLevels();
    // The level is compared by pointer, so currentLevel must be the very object in the level list;
    // the empty check has to come before front().
    wanted_ = !UserData::HasPlacedATile() && LevelManager::currentLevel != nullptr &&
              !levels.empty() && LevelManager::currentLevel == levels.front().get() &&
              UserData::GetLevelWins(LevelManager::currentLevel->levelId) == 0;
    GameEngine* engine = GameEngine::Instance();
    if (!wanted_ || engine == nullptr) {
        return;
    }
    if (engine->board.LinkedCount() > 0) {
        Learnt();  // a board kept with tiles in it
        return;
    }
    // Stop leaves this listener in place, so wanted_ is tested on each notice to keep later links
    // from ending the lesson again.
    engine->board.Listen(this, [this](const BoardModel::Notice& notice) {
        const GameEngine* e = GameEngine::Instance();
        if (wanted_ && notice.linksChanged && e != nullptr && e->board.LinkedCount() > 0) {
            Learnt();
        }
    });
}

void FirstDragHint::Learnt() {
    UserData::SetPlacedATile();  // never again
    Stop();
}

// Makes all its checks before creating an object, so giving up leaves no half-built ghost. It then
// clears wanted_, and Update stops trying without anything being stored.
void FirstDragHint::Build() {
    tint_ = Palette::Current(PaletteRole::Tile);
    ink_ = Palette::Current(PaletteRole::TileInk);
    finger_ = Palette::Current(PaletteRole::Finger);
    const GameEngine* engine = GameEngine::Instance();
    const std::optional<GameSave> save = UserData::GetGameSave();
    if (engine == nullptr || engine->equations.empty() || engine->equations[0].empty() || !save ||
        !save->equationStrings || save->equationStrings->empty() ||
        (*save->equationStrings)[0].empty()) {
        wanted_ = false;
        return;
    }
    // The first character of the first saved equation pairs with equations[0][0], the cell used
    // below: if the text starts with 7, the ghost shows 7 and leaves from a tile found for 7.
    const char symbol = (*save->equationStrings)[0][0];
    const std::vector<platform::SceneObject*> tiles =
        LinkageUtils::FindMathObjectsForSymbol(symbol);
    if (tiles.empty()) {
        wanted_ = false;
        return;
    }
    from_ = tiles.front();
    to_ = &engine->equations[0][0]->Object();

    platform::Scene& scene = Object().GetScene();
    platform::SceneObject* ghost = scene.CreateObject(GHOST, nullptr);
    auto* face = ghost->AddComponent<platform::SpriteRenderer>();
    face->sprite = "tileFlat";
    face->size = {TILE_SIZE, TILE_SIZE};
    face->sortingOrder = 6;
    // The symbol and the fingertip are children of the ghost, so one SetPosition moves all three.
    // Update finds them by these names, and orders 6, 7 and 8 stack them.
    platform::SceneObject* text = scene.CreateObject("Text", ghost);
    auto* mesh = text->AddComponent<platform::TextMesh>();
    mesh->text = std::string(1, symbol);
    mesh->characterSize = 1.1f;
    mesh->sortingOrder = 7;
    mesh->realMinus = true;
    platform::SceneObject* finger = scene.CreateObject("Finger", ghost);
    finger->SetLocalPosition({0.35f, -0.35f, -0.01f});
    auto* tip = finger->AddComponent<platform::SpriteRenderer>();
    tip->sprite = "circle";
    tip->size = {0.6f, 0.6f};
    tip->sortingOrder = 8;
    ghost_ = ghost;
}

void FirstDragHint::Stop() {
    wanted_ = false;
    // There may be no ghost yet, as when Start finds tiles already in the cells.
    if (platform::SceneObject* ghost = ghost_.Get()) {
        ghost->GetScene().Destroy(ghost);
    }
}

void FirstDragHint::Update() {
    if (!wanted_) {
        return;
    }
    const GameEngine* engine = GameEngine::Instance();
    const bool playing = engine != nullptr && engine->GameState() == GameState::Playing;
    if (!ghost_) {
        if (!playing) {
            return;
        }
        Build();
        if (!ghost_) {
            return;
        }
    }
    platform::SceneObject* ghost = ghost_.Get();
    const platform::SceneObject* from = from_.Get();
    const platform::SceneObject* to = to_.Get();
    if (from == nullptr || to == nullptr) {
        Stop();
        return;
    }
    // Leaving Playing resets the clock, so the ghost starts from the tile again when play resumes
    // instead of appearing in mid-glide.
    seconds_ = playing ? seconds_ + platform::Time::UnscaledDeltaTime() : 0;
    if (seconds_ >= CYCLE_SECONDS) {
        // Subtracting keeps the overshoot, so 1.81 s becomes 0.01 s and the rhythm does not drift.
        seconds_ -= CYCLE_SECONDS;
    }
    const glm::vec2 a(from->Position());
    const glm::vec2 b(to->Position());
    const glm::vec2 at = a + (b - a) * GlideFraction(seconds_);
    ghost->SetPosition({at, GHOST_Z});
    const float alpha = playing ? GhostAlpha(seconds_) : 0;
    if (playing && alpha == 0) {
        platform::Time::WakeWithin(CYCLE_SECONDS - seconds_);  // the unseen pause before the next
    }
    ghost->GetComponent<platform::SpriteRenderer>()->color = tint_.WithAlpha(0.55f * alpha);
    ghost->FindChild("Text")->GetComponent<platform::TextMesh>()->color =
        ink_.WithAlpha(0.7f * alpha);
    ghost->FindChild("Finger")->GetComponent<platform::SpriteRenderer>()->color =
        finger_.WithAlpha(0.8f * alpha);
}

}  // namespace sumcross::content
