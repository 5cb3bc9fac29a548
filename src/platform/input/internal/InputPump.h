#pragma once
// Reads SDL's event queue and turns it into InputEvents. Mouse and touch drive one pointer:
// whichever goes down first owns it until it is released; a second finger, or the mouse while a
// finger is down, is ignored. Mouse events SDL synthesises from touches (and touches from the
// mouse) are dropped so one press is never reported twice.

#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <optional>
#include <vector>

#include "platform/input/InputEvent.h"

union SDL_Event;

namespace platform {

/// Drawable pixels and pixels per window point, as the window reports them now.
struct ScreenMetrics {
    glm::ivec2 pixelSize{540, 960};
    float density = 1.0f;
};

class InputPump {
public:
    /// Starts SDL's event subsystem (no display needed). `screen`, when given, is asked for the
    /// window's pixel size and density at creation and on every resize.
    explicit InputPump(std::function<ScreenMetrics()> screen = {});
    ~InputPump();
    InputPump(const InputPump&) = delete;
    InputPump& operator=(const InputPump&) = delete;

    /// Screen metrics used to convert positions: drawable pixels and pixels per window point.
    /// Set automatically from `screen`, if any, at creation and on resize.
    void SetScreen(glm::ivec2 pixelSize, float density);

    /// Drains SDL's queue and appends the translated events to `out`.
    void Poll(std::vector<InputEvent>& out);
    /// Sleeps until an event arrives or `seconds` have passed (none: until an event), without
    /// taking the event.
    void Wait(std::optional<double> seconds);
    /// Ends a Wait on the main thread from another thread (an event the game ignores).
    static void WakeFromAnyThread();
    /// Translates one SDL event; nothing for events the game does not use or ignores.
    std::optional<InputEvent> Translate(const SDL_Event& event);

    bool pointerDown() const { return owner_ != Owner::None; }
    /// Last pointer position (pixels, y up).
    glm::vec2 pointerPosition() const { return position_; }

private:
    enum class Owner { None, Mouse, Finger };
    glm::vec2 FromPoints(float x, float y) const;
    glm::vec2 FromNormalised(float x, float y) const;

    std::function<ScreenMetrics()> screen_;
    bool eventsStarted_ = false;
    glm::ivec2 pixelSize_{540, 960};
    float density_ = 1.0f;
    Owner owner_ = Owner::None;
    std::int64_t finger_ = 0;
    glm::vec2 position_{0.0f};
};

}  // namespace platform
