#pragma once
// Helpers for tests that drive real scenes through the frame loop without a display.

#include <string>
#include <vector>

#include "../LogCapture.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/ObjectTemplates.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"

namespace testsupport {

/// One frame of pointer input at a screen point (pixels, y up).
inline platform::InputFrame PointerAt(glm::vec2 screen, bool wentDown, bool held, bool wentUp) {
    platform::InputFrame frame;
    frame.pointerPosition = screen;
    frame.pointerWentDown = wentDown;
    frame.pointerHeld = held;
    frame.pointerWentUp = wentUp;
    return frame;
}

/// Resets the engine's static state before and after a test.
class EngineReset {
public:
    EngineReset() { Clear(); }
    ~EngineReset() { Clear(); }

private:
    static void Clear() {
        platform::SceneManager::Reset();
        platform::ObjectTemplates::Clear();
        platform::Time::Reset();
        platform::Application::ClearQuit();
    }
};

}  // namespace testsupport
