#include "board/WinChecker.h"

#include "board/BoardWords.h"
#include "board/LinkageUtils.h"
#include "board/MathObject.h"
#include "board/PlaceHolder.h"
#include "game/LastGameState.h"
#include "game/LevelDef.h"
#include "game/LevelManager.h"
#include "game/UserData.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/eval/ExpressionEvaluator.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/Analytics.h"
#include "ui/MenuManager.h"
#include "ui/UiUtils.h"

namespace sumcross {

WinChecker::WinChecker() {
    ExposeMethod("OnWin", &WinChecker::OnWin);
}

void WinChecker::Start() {
    gameEngine = GameEngine::gameEngineInstance;
}

void WinChecker::Update() {
    GameEngine* engine = gameEngine.Get();
    if (engine == nullptr || engine->GameState() != GameState::Playing) {
        return;
    }
    UpdateColors(LinkageUtils::FindAllMathObjects(), false);
    const bool win = IsWin();
    for (std::size_t i = 0; i < correct_.size(); ++i) {
        if (correct_[i] && (i >= correctBefore_.size() || !correctBefore_[i])) {
            BoardWords::EquationTurnedTrue(i);
        }
    }
    correctBefore_ = correct_;
    if (!win) {
        return;
    }
    BoardWords::Won();
    UiUtils::DisableHint();
    if (platform::SceneObject* sound = platform::SceneManager::ActiveScene().Find(WIN_SOUND)) {
        if (auto* source = sound->GetComponent<platform::AudioSource>()) {
            source->Play();
        }
    }
    engine->SetGameState(GameState::Win);
    // The win, the save and the placement change in one transaction at this moment: a stop
    // before OnWin must not leave a solved board to be won again.
    UserData::CountWin();
    UiUtils::UpdateLevelProgress();
    Invoke("OnWin", ON_WIN_DELAY);
}

bool WinChecker::IsWin() {
    GameEngine* engine = gameEngine.Get();
    if (engine == nullptr) {
        return false;
    }
    bool win = true;
    correct_.clear();
    for (const Equation& equation : engine->equations) {
        correct_.push_back(IsEquationCorrect(equation));
        if (correct_.back()) {
            std::vector<platform::SceneObject*> tiles;
            for (PlaceHolder* cell : equation) {
                if (MathObject* tile = cell->linkedMathObject.Get()) {
                    tiles.push_back(&tile->Object());
                }
            }
            UpdateColors(tiles, true);
        } else {
            win = false;
        }
    }
    return win;
}

bool WinChecker::IsEquationCorrect(const Equation& equation) const {
    const std::string s = GetMathString(equation);
    if (s.size() != equation.size()) {
        return false;
    }
    return ComputeMath(s);
}

std::string WinChecker::GetMathString(const Equation& equation) {
    std::string s;
    for (const PlaceHolder* cell : equation) {
        if (const MathObject* tile = cell->linkedMathObject.Get()) {
            s.push_back(tile->MathSymbol);
        }
    }
    return s;
}

void WinChecker::UpdateColors(const std::vector<platform::SceneObject*>& mathObjects, bool win) {
    for (platform::SceneObject* tile : mathObjects) {
        if (auto* sprite = tile->GetComponent<platform::SpriteRenderer>()) {
            sprite->color = win ? CORRECT_COLOR : DEFAULT_COLOR;
        }
    }
}

bool WinChecker::ComputeMath(const std::string& mathString) {
    return platform::ExpressionEvaluator::Evaluate(mathString).IsTrue();
}

void WinChecker::OnWin() {
    const LevelDef* level = LevelManager::currentLevel;
    const std::string levelId = level != nullptr ? level->levelId : UserData::GetCurrentLevel();
    platform::Analytics::CustomEvent("GameCompleted", {{"levelId", levelId}});
    const int32_t wins = UserData::GetLevelWins(UserData::GetCurrentLevel());
    const int32_t required = level != nullptr ? level->winsRequired : 1;
    if (wins < required) {
        LevelManager::LoadCurrent();
        return;
    }
    if (wins == required) {
        platform::Analytics::CustomEvent("LevelCompleted", {{"levelId", levelId}});
        LastGameState::wonLevel = levelId;
    }
    if (auto* menus = platform::SceneManager::ActiveScene().FindObjectOfType<MenuManager>()) {
        menus->ShowWinMenu();
    }
}

}  // namespace sumcross
