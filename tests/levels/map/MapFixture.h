#pragma once
// The real map scene on a real store, run frame by frame through the engine with physics and
// the UI wired; the puzzle scene is a stand-in whose name alone matters.

#include <gtest/gtest.h>

#include "../../game/ProgressFixture.h"
#include "../../platform/EngineTestSupport.h"
#include "content/MapScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/physics/Physics2D.h"
#include "platform/ui/UiSystem.h"

namespace testsupport {

class MapFixture : public ProgressFixture {
protected:
    static constexpr float FRAME = 1.0f / 60;

    void SetUp() override {
        ProgressFixture::SetUp();
        platform::Screen::Set(540, 960);
        platform::Physics2D::Reset();
        sumcross::content::RegisterMapScene();
        platform::SceneManager::RegisterScene("EmptySimple", [](platform::Scene&) {});
        engine.SetPhysics(&physics);
        engine.SetPointerCapture(&ui);
    }
    void TearDown() override {
        platform::SceneManager::Reset();
        platform::Physics2D::Reset();
        ProgressFixture::TearDown();
    }
    void Frame(platform::InputFrame input = {}) { engine.RunFrame(FRAME, input); }
    void RunFor(float seconds) {
        for (float t = 0; t < seconds; t += FRAME) {
            Frame();
        }
    }

    EngineReset reset;
    platform::Engine engine;
    platform::Physics2DSystem physics;
    platform::UiSystem ui;
};

}  // namespace testsupport
