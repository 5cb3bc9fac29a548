/*
 * Turns the state of the running puzzle into one made-up pointer frame per call, as a small state
 * machine. Next() first resets when the active scene's id changes, then gives an open win menu
 * priority, and otherwise steps from Think through Drag and Release to WaitForLink and back. In
 * Think, PlanMove() picks a tile and a destination from the stored solution, and StartMove()
 * records them in the members that the drag frames read. The phases count calls, not seconds, so
 * Next() has to run once per frame.
 */
#include "autoplay/Autoplay.h"

#include <algorithm>
#include <optional>
#include <string>

#include "board/LinkageUtils.h"
#include "board/MathObject.h"
#include "board/PlaceHolder.h"
#include "game/LevelDef.h"
#include "game/LevelManager.h"
#include "game/PlayedBoard.h"
#include "game/SavedBoard.h"
#include "game/engine/GameEngine.h"
#include "platform/core/Camera.h"
#include "platform/core/Easing.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiSystem.h"
#include "ui/ModalMenu.h"

namespace sumcross {

namespace {

// Without a main camera the point passes through unchanged, here and in ToWorld(), so callers need
// no null check.
glm::vec2 ToScreen(glm::vec2 world) {
    const platform::Camera* camera = platform::Camera::Main();
    return camera != nullptr ? glm::vec2(camera->WorldToScreenPoint({world, 0})) : world;
}

glm::vec2 ToWorld(glm::vec2 screen) {
    const platform::Camera* camera = platform::Camera::Main();
    return camera != nullptr ? glm::vec2(camera->ScreenToWorldPoint({screen, 0})) : screen;
}

bool OnScreen(glm::vec2 screen) {
    return screen.x >= 0 && screen.y >= 0 &&
           screen.x <= static_cast<float>(platform::Screen::Width()) &&
           screen.y <= static_cast<float>(platform::Screen::Height());
}

/// A point of the tile that a press reaches (no widget over it, no other tile on top).
std::optional<glm::vec2> Grip(platform::SceneObject& tile) {
    const glm::vec2 centre(tile.Position());
    const MathObject* self = tile.GetComponent<MathObject>();
    // The centre is tried first, then four points 0.4 world units away on both axes, so a tile
    // partly covered by a widget or a neighbour can still be picked up by a free corner.
    for (glm::vec2 offset : {glm::vec2(0, 0), glm::vec2(-0.4f, -0.4f), glm::vec2(0.4f, -0.4f),
                             glm::vec2(-0.4f, 0.4f), glm::vec2(0.4f, 0.4f)}) {
        const glm::vec2 p = centre + offset;
        const glm::vec2 screen = ToScreen(p);
        if (!OnScreen(screen) ||
            platform::UiSystem::HitTest(platform::SceneManager::ActiveScene(), screen) != nullptr) {
            continue;
        }
        const platform::Collider2D* top = platform::Physics2D::OverlapPoint(p);
        // The collider may sit on a child of the tile, so its owner is looked up through the
        // parents. Any other owner rejects the point, as a press there would not reach this tile.
        if (top != nullptr && top->Object().GetComponentInParent<MathObject>() == self) {
            return p;
        }
    }
    return std::nullopt;
}

bool IsFree(const platform::SceneObject& tile) {
    const auto* m = tile.GetComponent<MathObject>();
    return m != nullptr && !m->linkedPlaceHolder;
}

}  // namespace

// On failure neither `out` nor the phase changes, so the caller stays where it is and can try
// again. On success pointer_ keeps the spot, so the release in MenuRelease happens where the press
// was.
bool Autoplay::PressWidget(const platform::Scene& scene, const char* name,
                           platform::InputFrame& out) {
    platform::SceneObject* widget = scene.Find(name);
    const auto* element = widget != nullptr ? widget->GetComponent<platform::UiElement>() : nullptr;
    if (element == nullptr) {
        return false;
    }
    pointer_ = element->ScreenRect().Center();
    out.pointerPosition = pointer_;
    out.pointerWentDown = true;
    out.pointerHeld = true;
    phase_ = Phase::MenuRelease;  // the next frame lets go
    return true;
}

// The move and press counters are left alone, so they add up across scenes.
void Autoplay::Reset() {
    phase_ = Phase::Think;
    wait_ = THINK_FRAMES;
    step_ = 0;
    tile_ = nullptr;
    cell_ = nullptr;
    failed_.clear();
}

platform::InputFrame Autoplay::Next(const platform::InputFrame& real) {
    platform::InputFrame out;
    out.backWentDown = real.backWentDown;
    out.quitRequested = real.quitRequested;
    out.pointerPosition = pointer_;

    platform::Scene& scene = platform::SceneManager::ActiveScene();
    // This comes before anything reads the phase, tile or cell, because a move begun in one scene
    // means nothing in the next.
    if (scene.Id() != sceneId_) {
        sceneId_ = scene.Id();
        Reset();
    }

    // The win menu: look at it a moment, then press "Play again" on its rect.
    platform::SceneObject* winMenu = scene.Find(WIN_MENU);
    const ModalMenu* menu = winMenu != nullptr ? winMenu->GetComponent<ModalMenu>() : nullptr;
    // MenuRelease is let through to the switch so that a press already sent gets its release while
    // the menu is still open. Otherwise this branch would start a new wait and the release would
    // not follow.
    if (menu != nullptr && menu->IsOpen() && phase_ != Phase::MenuRelease) {
        // An open menu cuts into whatever phase was running. The wait is set once, on entry: 30
        // calls count it down and the press goes out on the 31st.
        if (phase_ != Phase::MenuPress) {
            phase_ = Phase::MenuPress;
            wait_ = MENU_FRAMES;
        }
        if (wait_ > 0) {
            --wait_;
            return out;
        }
        // The flag tells the release which button went down, so that only this one is counted. If
        // the button is not found, the phase stays MenuPress with wait_ at 0, and the next frame
        // tries again.
        pressingPlayAgain_ = PressWidget(scene, PLAY_AGAIN_BUTTON, out);
        return out;
    }

    switch (phase_) {
        // Reached when the menu went away before the press was made, since an open menu returns
        // above.
        case Phase::MenuPress:
            phase_ = Phase::Think;
            wait_ = THINK_FRAMES;
            return out;
        case Phase::MenuRelease:
            out.pointerWentUp = true;
            if (pressingPlayAgain_) {
                ++playAgainPresses_;
            }
            phase_ = Phase::Think;
            wait_ = THINK_FRAMES;
            return out;
        case Phase::Think: {
            const GameEngine* engine = GameEngine::Instance();
            if (engine == nullptr) {
                // On the level map: press "Play" to continue the stored level.
                if (--wait_ <= 0) {
                    // Clearing the flag keeps this press out of the "Play again" count. While the
                    // button cannot be found, wait_ stays at or below zero and each frame tries
                    // again.
                    pressingPlayAgain_ = false;
                    PressWidget(scene, MAP_PLAY_BUTTON, out);
                }
                return out;
            }
            // The countdown below runs only while playing, so a pause does not use it up.
            if (engine->GameState() != GameState::Playing) {
                return out;
            }
            if (wait_ > 0) {
                --wait_;
                return out;
            }
            if (!PlanMove()) {
                wait_ = THINK_FRAMES;
                return out;
            }
            pointer_ = ToScreen(gripWorld_);
            out.pointerPosition = pointer_;
            out.pointerWentDown = true;
            out.pointerHeld = true;
            phase_ = Phase::Drag;
            step_ = 0;
            ++moves_;
            return out;
        }
        case Phase::Drag: {
            ++step_;
            // step_ runs from 1 to DRAG_FRAMES here, so the last held frame is at the drop point
            // itself. With 14 frames, step 7 gives 0.5, which this easing maps to half the way.
            const float t = platform::Easing::Apply(
                platform::Ease::InOutCubic,
                static_cast<float>(step_) / static_cast<float>(DRAG_FRAMES));
            // The cell's centre is read again each frame in case it moves. With no cell, the last
            // known drop centre stays in use.
            if (PlaceHolder* cell = cell_.Get()) {
                dropCentre_ = glm::vec2(cell->Object().Position());
            }
            // Both ends are converted anew each frame, so the path follows the camera. The grip
            // offset is added to the target as well: a tile held 0.4 units left of its centre is
            // let go 0.4 units left of the drop centre.
            const glm::vec2 from = ToScreen(gripWorld_);
            const glm::vec2 to = ToScreen(dropCentre_ + gripOffset_);
            pointer_ = from + (to - from) * t;
            out.pointerPosition = pointer_;
            out.pointerHeld = true;
            if (step_ >= DRAG_FRAMES) {
                phase_ = Phase::Release;
            }
            return out;
        }
        case Phase::Release:
            out.pointerWentUp = true;
            phase_ = Phase::WaitForLink;
            wait_ = LINK_TIMEOUT_FRAMES;
            return out;
        case Phase::WaitForLink: {
            const platform::SceneObject* tile = tile_.Get();
            const PlaceHolder* cell = cell_.Get();
            // A move aside has no cell, so it counts as done on the first check, as does a move
            // whose tile or cell is gone.
            const bool done = tile == nullptr || cell == nullptr ||
                              cell->linkedMathObject.Get() == tile->GetComponent<MathObject>();
            if (done || --wait_ <= 0) {
                // A timeout records the tile, so that PlanMove() passes over it when filling empty
                // cells. A finished move clears the list, because the board has changed and
                // earlier failures may now succeed.
                if (!done && tile_) {
                    failed_.push_back(tile_);
                } else if (done) {
                    failed_.clear();
                }
                phase_ = Phase::Think;
                wait_ = THINK_FRAMES;
            }
            return out;
        }
    }
    return out;
}

bool Autoplay::PlanMove() {
    GameEngine* engine = GameEngine::Instance();
    if (engine == nullptr) {
        return false;
    }
    const std::optional<std::vector<std::string>> solution = PlayedBoard::Solution();
    // The loop below indexes the solution by equation number, so it needs at least as many rows as
    // there are equations.
    if (!solution || solution->size() < engine->equations.size()) {
        return false;
    }
    struct Target {
        PlaceHolder* cell;
        char want;
    };
    std::vector<Target> targets;
    for (size_t i = 0; i < engine->equations.size(); ++i) {
        const Equation& eq = engine->equations[i];
        for (size_t j = 0; j < eq.size() && j < (*solution)[i].size(); ++j) {
            // A cell where equations cross turns up more than once; it is listed at its first
            // appearance, with the character wanted there.
            if (std::none_of(targets.begin(), targets.end(),
                             [&](const Target& t) { return t.cell == eq[j]; })) {
                targets.push_back({eq[j], (*solution)[i][j]});
            }
        }
    }
    const auto failed = [this](const platform::SceneObject* tile) {
        return std::any_of(failed_.begin(), failed_.end(),
                           [tile](const auto& ref) { return ref.Get() == tile; });
    };
    // Fill an empty cell with a free tile of its character.
    for (const Target& t : targets) {
        if (t.cell->linkedMathObject) {
            continue;
        }
        for (platform::SceneObject* tile : LinkageUtils::FindMathObjectsForSymbol(t.want)) {
            // StartMove() stands last because it stores the move, so it must run only for a tile
            // that passed the other tests. If the tile cannot be gripped, the next one is tried.
            if (IsFree(*tile) && !failed(tile) &&
                StartMove(tile, glm::vec2(t.cell->Object().Position()), t.cell)) {
                return true;
            }
        }
    }
    // Move a wrong tile out of its cell: into an empty cell that wants it, else aside.
    for (const Target& t : targets) {
        MathObject* wrong = t.cell->linkedMathObject.Get();
        if (wrong == nullptr || wrong->MathSymbol == t.want) {
            continue;
        }
        // If a cell wanting 3 holds an 8 and an empty cell wants 8, the tile goes straight there.
        // The cell it leaves is then empty and is filled by a later call.
        for (const Target& other : targets) {
            if (!other.cell->linkedMathObject && other.want == wrong->MathSymbol &&
                StartMove(&wrong->Object(), glm::vec2(other.cell->Object().Position()),
                          other.cell)) {
                return true;
            }
        }
        if (StartMove(&wrong->Object(), FreeSpot(), nullptr)) {
            return true;
        }
    }
    failed_.clear();  // everything left has failed once: try those again next time
    return false;
}

// The members are written only once a grip is found, so a false return leaves the stored move
// untouched and the caller can go on to another tile.
bool Autoplay::StartMove(platform::SceneObject* tile, glm::vec2 dropCentre, PlaceHolder* cell) {
    const std::optional<glm::vec2> grip = Grip(*tile);
    if (!grip) {
        return false;
    }
    tile_ = tile;
    cell_ = cell;
    gripWorld_ = *grip;
    gripOffset_ = *grip - glm::vec2(tile->Position());
    dropCentre_ = dropCentre;
    return true;
}

// The search is bounded: after 100 crowded tries the last point is returned although something is
// near it.
glm::vec2 Autoplay::FreeSpot() const {
    // A random point of the view's middle band that is clear of every cell and tile.
    const float w = static_cast<float>(platform::Screen::Width());
    const float h = static_cast<float>(platform::Screen::Height());
    glm::vec2 spot = ToWorld({w / 2, h / 2});
    for (int attempt = 0; attempt < 100; ++attempt) {
        spot = ToWorld({platform::Random::Range(0.15f * w, 0.85f * w),
                        platform::Random::Range(0.2f * h, 0.8f * h)});
        const auto near = [&spot](const platform::SceneObject* o) {
            const glm::vec2 d = glm::vec2(o->Position()) - spot;
            // Being far enough on one axis is enough: an object 2 units right and 0 up leaves the
            // spot clear, one at 1 and 1 does not.
            return std::abs(d.x) < 1.7f && std::abs(d.y) < 1.7f;
        };
        const std::vector<platform::SceneObject*> all = LinkageUtils::FindAllObjects();
        if (std::none_of(all.begin(), all.end(), near)) {
            break;
        }
    }
    return spot;
}

}  // namespace sumcross
