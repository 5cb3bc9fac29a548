/*
 * Runs a hint from button to board. GetHint opens the confirmation menu, ShowAddAndHint plays the
 * video, and its finish callback leads through HandleShowAddResult to ShowHint. ShowHint compares
 * the tiles on the board with the stored solution, picks a cell, looks for a spare or misplaced
 * tile with the right character and hands both to AnimateHint. That starts up to two Glide tasks,
 * which move tiles over several frames, so the pointers they use are fetched again through Ref on
 * each frame. Equations and solution strings are matched by index throughout.
 */
#include "hints/HintManager.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "board/LinkageUtils.h"
#include "board/MathObject.h"
#include "board/PlaceHolder.h"
#include "board/SimpleDraggable.h"
#include "game/GameSettings.h"
#include "game/LevelManager.h"
#include "game/PlayedBoard.h"
#include "game/SavedBoard.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "ui/ModalMenu.h"

namespace sumcross {

namespace {

ModalMenu* MenuOf(const char* name) {
    platform::SceneObject* o = platform::SceneManager::ActiveScene().Find(name);
    return o != nullptr ? o->GetComponent<ModalMenu>() : nullptr;
}

}  // namespace

std::string HintManager::GameId() {
    return GameSettings::AdsGameId();
}

// --- The gate -------------------------------------------------------------------------------

void HintManager::Awake() {
    hintConfirmationMenu = MenuOf(CONFIRMATION_MENU);
}

void HintManager::Start() {
    platform::Ads::Service().Initialize(GameId(), true);
}

void HintManager::GetHint() {
    if (ModalMenu* menu = hintConfirmationMenu.Get()) {
        menu->Show();
    }
}

void HintManager::ShowAddAndHint() {
    platform::AdService& ads = platform::Ads::Service();
    // With no video ready, the confirmation menu is closed before the error dialog opens, and
    // nothing is requested from the service.
    if (!ads.IsReady(AddPlacementId)) {
        if (ModalMenu* menu = hintConfirmationMenu.Get()) {
            menu->Close();
        }
        if (ModalMenu* error = MenuOf(ERROR_DIALOG)) {
            error->Show();
        }
        return;
    }
    std::shared_ptr<platform::PlacementContent> content = ads.GetPlacementContent(AddPlacementId);
    // The video may end after this scene (and this component) is gone.
    const platform::Ref<HintManager> self = this;
    // The callback holds a Ref rather than a raw this, so a result arriving after the component is
    // gone is dropped without a hint.
    platform::AdService::FinishCallback onFinish = [self](platform::ShowResult result) {
        if (HintManager* manager = self.Get()) {
            manager->HandleShowAddResult(result);
        }
    };
    if (content && content->IsShowAdPlacementContent()) {
        ads.Show(content, std::move(onFinish));
    }
}

void HintManager::HandleShowAddResult(platform::ShowResult result) {
    switch (result) {
        case platform::ShowResult::Finished:
            ShowHint();
            break;
        case platform::ShowResult::Skipped:
            platform::LogWarning(SKIPPED_MESSAGE);
            break;
        case platform::ShowResult::Failed:
            platform::LogError(FAILED_MESSAGE);
            break;
    }
    // Runs after every result, so a skipped or failed video closes the open menu as well.
    if (ModalMenu* open = ModalMenu::GetActiveModalMenu()) {
        open->Close();
    }
}

// --- The hint -------------------------------------------------------------------------------

void HintManager::ShowHint() {
    const std::optional<std::vector<std::string>> saved = PlayedBoard::Solution();
    GameEngine* engine = GameEngine::Instance();
    // Leaves before anything is tallied or moved when there is no solution to compare with or no
    // engine to read the board from.
    if (!saved || engine == nullptr) {
        return;
    }
    const std::vector<std::string>& equationStrings = *saved;
    const std::vector<Equation>& equations = engine->equations;

    std::vector<PlaceHolder*> candidates;
    std::vector<PlaceHolder*> emptyCells;
    // Equation i pairs with string i, and cell j with character j. With "3+4=7", the cell at j = 2
    // wants '4'. Stopping at the shorter list keeps both indexes valid.
    for (size_t i = 0; i < equations.size() && i < equationStrings.size(); ++i) {
        const std::string& solution = equationStrings[i];
        for (size_t j = 0; j < equations[i].size(); ++j) {
            PlaceHolder* p = equations[i][j];
            if (p == nullptr || !p->IsAlive()) {
                continue;
            }
            const std::optional<char> s = GetPlaceholderLinkedMathSymbol(&p->Object());
            if (!s) {
                // Empty cells go into both lists; wrongly filled ones go only into candidates. A
                // cell held by two equations is pushed once for each, which doubles its chance of
                // being drawn.
                emptyCells.push_back(p);
                candidates.push_back(p);
            } else if (j < solution.size() && *s == solution[j]) {
                continue;
            } else {
                candidates.push_back(p);
            }
        }
    }
    // If there are no empty cells, candidates holds just the wrong ones, so this choice puts
    // filling gaps before correcting mistakes.
    const std::vector<PlaceHolder*>& chosen = !emptyCells.empty() ? emptyCells : candidates;
    if (chosen.empty()) {
        platform::LogInfo(NO_PLACEHOLDERS_MESSAGE);
        return;
    }
    // Relies on the integer Range leaving out its upper bound, since an index equal to size()
    // would be past the end.
    PlaceHolder* cell = chosen[platform::Random::Range(0, static_cast<int>(chosen.size()))];
    const std::optional<char> c =
        GetCorrectMathSymbolForPlaceholder(cell, equations, equationStrings);
    platform::SceneObject* tile = nullptr;
    // Without a known character the tile stays null, and AnimateHint then only clears the cell.
    if (c) {
        tile = FindMathObjectToMove(LinkageUtils::FindMathObjectsForSymbol(*c), equations,
                                    equationStrings);
    }
    ++engine->tally.hints;
    AnimateHint(tile, &cell->Object());
}

std::optional<char> HintManager::GetPlaceholderLinkedMathSymbol(
    platform::SceneObject* placeHolder) {
    const MathObject* tile = LinkageUtils::GetLinkedMathObject(placeHolder);
    if (tile == nullptr) {
        return std::nullopt;
    }
    return tile->MathSymbol;
}

int HintManager::GetEquationIndex(const std::vector<Equation>& equations,
                                  const PlaceHolder* placeHolder) {
    for (size_t i = 0; i < equations.size(); ++i) {
        if (std::find(equations[i].begin(), equations[i].end(), placeHolder) !=
            equations[i].end()) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::optional<char> HintManager::GetCorrectMathSymbolForPlaceholder(
    const PlaceHolder* placeHolder, const std::vector<Equation>& equations,
    const std::vector<std::string>& equationStrings) {
    const int i = GetEquationIndex(equations, placeHolder);
    if (i < 0 || static_cast<size_t>(i) >= equationStrings.size()) {
        return std::nullopt;
    }
    const Equation& equation = equations[i];
    // The search cannot fail here, because GetEquationIndex has just found the placeholder in this
    // same equation; j is its position from the start.
    const size_t j = static_cast<size_t>(std::find(equation.begin(), equation.end(), placeHolder) -
                                         equation.begin());
    const std::string& solution = equationStrings[i];
    if (j >= solution.size()) {
        return std::nullopt;
    }
    return solution[j];
}

platform::SceneObject* HintManager::FindMathObjectToMove(
    const std::vector<platform::SceneObject*>& mathObjects, const std::vector<Equation>& equations,
    const std::vector<std::string>& equationStrings) {
    for (platform::SceneObject* t : mathObjects) {
        const MathObject* tile = t != nullptr ? t->GetComponent<MathObject>() : nullptr;
        if (tile == nullptr) {
            continue;
        }
        const PlaceHolder* p = LinkageUtils::GetLinkedPlaceHolder(t);
        if (p == nullptr) {
            return t;
        }
        // An empty optional differs from any character, so a tile in a cell with no known solution
        // also counts as movable. Tiles already in the right place are passed over, which keeps a
        // hint from breaking a correct cell.
        if (GetCorrectMathSymbolForPlaceholder(p, equations, equationStrings) != tile->MathSymbol) {
            return t;
        }
    }
    return nullptr;
}

void HintManager::AnimateHint(platform::SceneObject* mathObject,
                              platform::SceneObject* placeHolder) {
    if (placeHolder == nullptr) {
        return;
    }
    const glm::vec3 cell = placeHolder->Position();
    // ShowHint picks only empty or wrongly filled cells, so a tile still linked here is a wrong
    // one. It is looked up before the hinted tile sets off, while the link can only mean the old
    // occupant.
    if (platform::SceneObject* wrong = LinkageUtils::GetLinkedMathSceneObject(placeHolder)) {
        StartTask(AnimateMoveTo(wrong, FindEmptySpaceFrom(cell)));
    }
    if (mathObject != nullptr) {
        StartTask(AnimateRaisedMoveTo(mathObject, cell));
    }
}

glm::vec3 HintManager::FindEmptySpaceFrom(glm::vec3 position) {
    // Taken once for the whole search; nothing moves while the loop runs.
    const std::vector<platform::SceneObject*> objects = LinkageUtils::FindAllObjects();
    float radius = SEARCH_RADIUS;
    glm::vec3 candidate{0, 0, 0};
    int attempt = 1;
    do {
        const float angle = platform::Random::Range(0.0f, 360.0f);
        const float radians = angle * 3.14159265358979f / 180.0f;
        // (0, 1) turned counter-clockwise by the angle.
        const float dx = -std::sin(radians);
        const float dy = std::cos(radians);
        candidate = {position.x + radius * dx, position.y + radius * dy, 0.0f};
        // Attempts 1 to 51 use radius 0.2, attempt 52 uses 0.4 and attempt 53 uses 0.6. The
        // unbounded growth is what ends the loop on a crowded board, as the circle finally passes
        // beyond every object.
        if (attempt >= GROWTH_FROM_ATTEMPT) {
            radius += SEARCH_RADIUS;
        }
        ++attempt;
    } while (IsCloseToAny(candidate, objects));
    return candidate;
}

bool HintManager::IsCloseToAny(glm::vec3 position,
                               const std::vector<platform::SceneObject*>& objects) {
    for (const platform::SceneObject* o : objects) {
        if (o == nullptr) {
            continue;
        }
        const glm::vec3 p = o->Position();
        const float dx = p.x - position.x;
        const float dy = p.y - position.y;
        // The comparison is strict, so a spot exactly 2.0 away counts as free. Depth is ignored.
        if (std::sqrt(dx * dx + dy * dy) < MIN_FREE_DISTANCE) {
            return true;
        }
    }
    return false;
}

platform::Task HintManager::AnimateMoveTo(platform::Ref<platform::SceneObject> mathObject,
                                          glm::vec3 newPosition) {
    return Glide(std::move(mathObject), newPosition, false);
}

platform::Task HintManager::AnimateRaisedMoveTo(platform::Ref<platform::SceneObject> mathObject,
                                                glm::vec3 newPosition) {
    return Glide(std::move(mathObject), newPosition, true);
}

// A coroutine that outlives the call that started it, so its parameters are taken by value and
// kept in its frame. A tile that is gone or has no SimpleDraggable ends it before any state
// changes.
platform::Task HintManager::Glide(platform::Ref<platform::SceneObject> mathObject,
                                  glm::vec3 newPosition, bool raised) {
    platform::SceneObject* tile = mathObject.Get();
    SimpleDraggable* draggable = tile != nullptr ? tile->GetComponent<SimpleDraggable>() : nullptr;
    if (draggable == nullptr) {
        co_return;
    }
    const platform::Ref<SimpleDraggable> handle = draggable;
    const glm::vec3 start = tile->Position();
    float elapsed = 0;
    // The start call chosen here must be matched by its counterpart on arrival: PickUp with
    // Release, StartMoving with EndMoving.
    if (raised) {
        draggable->PickUp();
    } else {
        draggable->StartMoving();
    }
    for (;;) {
        // Tile or draggable may have been destroyed during the wait for the next frame, so both
        // are resolved again before use.
        tile = mathObject.Get();
        draggable = handle.Get();
        if (tile == nullptr || draggable == nullptr) {
            co_return;
        }
        const glm::vec3 p = tile->Position();
        const glm::vec3 d = newPosition - p;
        // Measured from the tile's actual position before it is moved, so a tile that starts
        // within 0.1 of the target finishes at once.
        if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) <= ARRIVAL_DISTANCE) {
            if (raised) {
                draggable->Release();
            } else {
                draggable->EndMoving();
            }
            co_return;
        }
        // Progress is a share of the 0.5 seconds: after 0.1 seconds t is 0.2, one unit along a
        // five-unit path. The clamp stops a long frame from overshooting; at t = 1 the tile is set
        // on the target and the next pass ends the glide.
        const float t = std::clamp(elapsed / MOVE_DURATION, 0.0f, 1.0f);
        tile->SetPosition(start + (newPosition - start) * t);
        elapsed += platform::Time::DeltaTime();
        co_await platform::NextFrame{};
    }
}

}  // namespace sumcross
