#pragma once
// Helpers for tests that drive real scenes through the frame loop without a display.

#include <string>
#include <vector>

#include "../LogCapture.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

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
