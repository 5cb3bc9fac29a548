#pragma once
// The real puzzle scene in the headless frame loop: content, physics, UI pointer capture and a
// real store in a temporary directory. Input is injected as frames: press at a world point,
// drag over 10 frames, release.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "../game/ProgressFixture.h"
#include "../platform/EngineTestSupport.h"
#include "TestSeed.h"
#include "board/LinkageUtils.h"
#include "board/MathObject.h"
#include "board/PlaceHolder.h"
#include "content/Content.h"
#include "game/BoardPlacement.h"
#include "game/LevelDef.h"
#include "game/LevelManager.h"
#include "game/LevelsData.h"
#include "game/UserData.h"
#include "game/engine/GameEngine.h"
#include "platform/core/Camera.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/services/Analytics.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiSystem.h"
#include "ui/ModalMenu.h"

namespace testsupport {

class PuzzleFixture : public ProgressFixture {
protected:
    static constexpr float FRAME = 1.0f / 60;

    void SetUp() override {
        ProgressFixture::SetUp();
        platform::Physics2D::Reset();
        platform::Screen::Set(540, 960, 1);
        testsupport::SeedRandom(12345);
        sumcross::content::RegisterAll();
        // Stands in for the level map, which the map's own content provides in the game.
        platform::SceneManager::RegisterScene("LevelsMap",
                                              [](platform::Scene& s) { s.CreateObject("Map"); });
        platform::Analytics::SetObserver(
            [this](std::string_view event, const platform::Analytics::EventData& data) {
                events.push_back(std::string(event) + ":" + data.at("levelId"));
            });
        engine.SetPhysics(&physics);
        engine.SetPointerCapture(&ui);
    }
    void TearDown() override {
        platform::Analytics::SetObserver(nullptr);
        platform::SceneManager::Reset();
        platform::Physics2D::Reset();
        ProgressFixture::TearDown();
    }

    /// Starts `levelId` as the map would, optionally over a stored board (then without a
    /// stored placement).
    void StartLevel(const std::string& levelId,
                    std::optional<std::vector<std::string>> save = std::nullopt) {
        const sumcross::LevelDef* level = sumcross::LevelsData::GetLevelById(levelId);
        ASSERT_NE(level, nullptr) << levelId;
        sumcross::UserData::SetCurrentLevel(levelId);
        if (save) {
            sumcross::GameSave stored;
            stored.equationStrings = *save;
            sumcross::UserData::SetGameSave(stored);
            // A board given here starts empty: no tiles kept from an earlier one.
            platform::PlayerPrefs::DeleteKey(sumcross::BoardPlacement::Key(levelId));
        }
        sumcross::LevelManager::LoadLevel(*level);
        Frame();  // the switch happens at the end of this frame
        ASSERT_NE(sumcross::GameEngine::Instance(), nullptr);
        Idle(3);  // the first physics steps move the new bodies to their tiles
    }

    void Frame(platform::InputFrame input = {}) { engine.RunFrame(FRAME, input); }
    /// One frame in which `key` goes down.
    void Keys(platform::Key key) {
        platform::InputFrame input;
        input.PressKey(key);
        Frame(input);
    }
    /// One frame in which `text` is typed.
    void Type(const std::string& text) {
        platform::InputFrame input;
        input.typed = text;
        Frame(input);
    }
    void Idle(int frames) {
        for (int i = 0; i < frames; ++i) {
            Frame();
        }
    }
    void Back() {
        platform::InputFrame input;
        input.backWentDown = true;
        Frame(input);
    }

    static glm::vec2 ToScreen(glm::vec2 world) {
        return glm::vec2(platform::Camera::Main()->WorldToScreenPoint({world, 0}));
    }
    void PointerFrame(glm::vec2 screen, bool down, bool held, bool up) {
        Frame(testsupport::PointerAt(screen, down, held, up));
    }
    /// Press at a world point; the pointer stays held at `pointer_`.
    void Press(glm::vec2 world) {
        pointer_ = ToScreen(world);
        PointerFrame(pointer_, true, true, false);
    }
    /// Moves the held pointer to a world point over `frames` frames.
    void DragTo(glm::vec2 world, int frames = 10) {
        const glm::vec2 from = pointer_;
        const glm::vec2 to = ToScreen(world);
        for (int i = 1; i <= frames; ++i) {
            pointer_ = from + (to - from) * (static_cast<float>(i) / frames);
            PointerFrame(pointer_, false, true, false);
        }
    }
    void Release() { PointerFrame(pointer_, false, false, true); }
    /// Press on the tile, drag it to `world` (its centre ends there), release, let it settle.
    void DragTile(platform::SceneObject* tile, glm::vec2 world, int settleFrames = 40) {
        const glm::vec2 grip = Grip(tile);
        Press(grip);
        DragTo(world + grip - glm::vec2(tile->Position()));
        Release();
        Idle(settleFrames);
    }
    /// A point of the tile that a press reaches: not under a widget, not under another tile.
    static glm::vec2 Grip(platform::SceneObject* tile) {
        const glm::vec2 centre(tile->Position());
        for (glm::vec2 offset : {glm::vec2(0, 0), glm::vec2(-0.5f, -0.5f), glm::vec2(0.5f, -0.5f),
                                 glm::vec2(-0.5f, 0.5f), glm::vec2(0.5f, 0.5f)}) {
            const glm::vec2 p = centre + offset;
            const platform::Collider2D* top = platform::Physics2D::OverlapPoint(p);
            if (platform::UiSystem::HitTest(platform::SceneManager::ActiveScene(), ToScreen(p)) ==
                    nullptr &&
                top != nullptr &&
                top->Object().GetComponentInParent<sumcross::MathObject>() ==
                    tile->GetComponent<sumcross::MathObject>()) {
                return p;
            }
        }
        ADD_FAILURE() << "no free point on the tile at " << centre.x << ", " << centre.y;
        return centre;
    }
    /// A tap on a widget's centre (found by name).
    void Tap(const std::string& widget) {
        platform::SceneObject* o = platform::SceneManager::ActiveScene().Find(widget);
        ASSERT_NE(o, nullptr) << widget;
        const glm::vec2 at = o->GetComponent<platform::UiElement>()->ScreenRect().Center();
        PointerFrame(at, true, true, false);
        PointerFrame(at, false, false, true);
    }

    static std::vector<sumcross::Equation>& Board() {
        return sumcross::GameEngine::Instance()->equations;
    }
    static glm::vec2 Where(const platform::SceneObject* o) { return glm::vec2(o->Position()); }
    static glm::vec2 Where(const sumcross::PlaceHolder* cell) { return Where(&cell->Object()); }
    /// A free tile bearing `symbol`, other than `except`.
    static platform::SceneObject* FreeTile(char symbol, platform::SceneObject* except = nullptr) {
        for (platform::SceneObject* o : sumcross::LinkageUtils::FindMathObjectsForSymbol(symbol)) {
            if (o != except && !o->GetComponent<sumcross::MathObject>()->linkedPlaceHolder) {
                return o;
            }
        }
        return nullptr;
    }
    static sumcross::MathObject* Linked(const sumcross::PlaceHolder* cell) {
        return cell->linkedMathObject.Get();
    }
    /// Fills the first cells of equation `index` with the characters of `text`, dragging free
    /// tiles.
    void Fill(size_t index, const std::string& text) {
        const sumcross::Equation& eq = Board()[index];
        ASSERT_LE(text.size(), eq.size());
        for (size_t i = 0; i < text.size(); ++i) {
            if (Linked(eq[i]) != nullptr && Linked(eq[i])->MathSymbol == text[i]) {
                continue;
            }
            platform::SceneObject* tile = FreeTile(text[i]);
            ASSERT_NE(tile, nullptr) << "no free '" << text[i] << "'";
            const platform::Ref<sumcross::GameEngine> scene = sumcross::GameEngine::Instance();
            DragTile(tile, Where(eq[i]), 20);
            if (!scene) {
                return;  // the win reloaded the level: this board is gone
            }
            ASSERT_EQ(Linked(eq[i]), tile->GetComponent<sumcross::MathObject>())
                << "cell " << i << " of " << text;
        }
    }
    static sumcross::ModalMenu* MenuNamed(const std::string& name) {
        platform::SceneObject* o = platform::SceneManager::ActiveScene().Find(name);
        return o != nullptr ? o->GetComponent<sumcross::ModalMenu>() : nullptr;
    }

    EngineReset reset;
    platform::Engine engine;
    platform::Physics2DSystem physics;
    platform::UiSystem ui;
    std::vector<std::string> events;

private:
    glm::vec2 pointer_{0, 0};
};

}  // namespace testsupport
