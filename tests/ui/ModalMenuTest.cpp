// Dialogs: showing, closing, pausing, and the back key.
#include "ui/ModalMenu.h"

#include <gtest/gtest.h>

#include "../platform/EngineTestSupport.h"
#include "game/engine/GameEngine.h"
#include "platform/core/SceneObject.h"

using namespace sumcross;
using platform::SceneObject;
using platform::Time;

namespace {

// Runs dialogs frame by frame and checks what showing, closing and the back press do to the time
// scale and the game state. Before each test a small scene is loaded with an engine in the Playing
// state and three hidden menus under one parent, because sibling order decides which menu a back
// press reaches. A close by back takes effect one frame after the press, so those tests run a
// second frame before they look.
class ModalMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SceneManager::RegisterScene("EmptySimple", [this](platform::Scene& s) {
            s.CreateObject("GameEngine")->AddComponent<GameEngine>();
            SceneObject* menus = s.CreateObject("Menus");
            a = MakeMenu(s, menus, "A");
            b = MakeMenu(s, menus, "B");
            quit = MakeMenu(s, menus, "Quit");
            quit->showOnEscape = true;
        });
        // Runs the builder registered above: only after this are the three menu pointers set and
        // the engine instance there for the next line.
        platform::SceneManager::LoadSceneNow("EmptySimple");
        GameEngine::Instance()->SetGameState(GameState::Playing);
    }
    static ModalMenu* MakeMenu(platform::Scene& s, SceneObject* parent, const std::string& name) {
        SceneObject* holder = s.CreateObject(name, parent);
        SceneObject* screen = s.CreateObject(name + "Screen", holder);
        screen->SetActive(false);
        auto* menu = holder->AddComponent<ModalMenu>();
        menu->modalScreen = screen;
        return menu;
    }
    // The input is built anew on each call, so a back press lasts for exactly one frame.
    void Frame(bool back = false) {
        platform::InputFrame input;
        input.backWentDown = back;
        engine.RunFrame(1.0f / 60, input);
    }

    // Declared before the engine, so it is constructed first and destroyed last.
    testsupport::EngineReset reset;
    platform::Engine engine;
    ModalMenu* a = nullptr;
    ModalMenu* b = nullptr;
    ModalMenu* quit = nullptr;
};

}  // namespace

TEST_F(ModalMenuTest, BackClosesTheTopmostCancellableMenuOnTheNextFrameAndResumes) {
    a->Show();
    EXPECT_EQ(Time::TimeScale(), 0);
    EXPECT_EQ(GameEngine::Instance()->GameState(), GameState::Paused);
    Frame(true);
    EXPECT_TRUE(a->IsOpen()) << "the close waits one frame";
    EXPECT_FALSE(quit->IsOpen()) << "a menu was open during the press";
    Frame();
    EXPECT_FALSE(a->IsOpen());
    EXPECT_FALSE(quit->IsOpen());
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_EQ(GameEngine::Instance()->GameState(), GameState::Playing);
}

TEST_F(ModalMenuTest, BackClosesOnlyTheLastShownMenuAndThenNothingUntilReshown) {
    a->Show();
    b->Show();
    Frame(true);
    Frame();
    EXPECT_TRUE(a->IsOpen());
    EXPECT_FALSE(b->IsOpen());
    EXPECT_FALSE(a->IsLastSibling()) << "the hidden B stays last";
    Frame(true);
    Frame();
    EXPECT_TRUE(a->IsOpen());
}

TEST_F(ModalMenuTest, NotCancellableMenuIgnoresBackAndBlocksShowOnEscape) {
    // A menu that refuses the press still counts as open, so the quit menu has to stay closed as
    // well.
    a->cancellable = false;
    a->Show();
    Frame(true);
    Frame();
    EXPECT_TRUE(a->IsOpen());
    EXPECT_FALSE(quit->IsOpen());
}

TEST_F(ModalMenuTest, BackWithNothingOpenOpensTheShowOnEscapeMenu) {
    Frame(true);
    EXPECT_TRUE(quit->IsOpen());
    EXPECT_EQ(ModalMenu::GetActiveModalMenu(), quit);
    // A close would come one frame late, so this frame shows that the press which opened the menu
    // does not also close it.
    Frame();
    EXPECT_TRUE(quit->IsOpen());
}

TEST_F(ModalMenuTest, ClosingEitherOfTwoPausingMenusResumes) {
    a->Show();
    b->Show();
    a->Close();
    // Pauses are not counted: the first close restarts time although B is still on screen.
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_TRUE(ModalMenu::IsModalMenuOpen());
}

TEST_F(ModalMenuTest, MenuShownAfterAWinNeitherPausesNorResumes) {
    GameEngine::Instance()->SetGameState(GameState::Win);
    a->Show();
    EXPECT_EQ(Time::TimeScale(), 1);
    a->Close();
    EXPECT_EQ(GameEngine::Instance()->GameState(), GameState::Win);
}
