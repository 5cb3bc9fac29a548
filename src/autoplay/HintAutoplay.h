#pragma once
// The game solving its boards through hints alone, as a player would (--autoplay=hints): it
// taps the hint button, confirms, watches the test video to its end, closes it, and waits for
// the glide before the next hint; on the error dialog it taps "Try again". It stops once the
// board is won. With no video ever ready it keeps meeting the error dialog and solves nothing.
//
// Drives the game only through input: Next() turns each frame's real input into a tap (a press
// frame, then a release frame) at a widget's screen rect, or into no input at all. It reads the
// active scene to decide, on the main thread, once per frame (Host::SetInputFilter).

#include <glm/vec2.hpp>
#include <string_view>

#include "platform/core/Input.h"

namespace sumcross {

class HintAutoplay {
public:
    /// Frames the player waits after every tap and before every decision.
    static constexpr int THINK_FRAMES = 15;

    /// The input the engine gets this frame. Only a request to quit passes from `real`.
    platform::InputFrame Next(const platform::InputFrame& real);

    /// Hints asked for (taps on the hint button) so far.
    int HintsRequested() const { return hintsRequested_; }

private:
    /// The widget the player taps now, or an empty name to wait (it may set a wait).
    std::string_view Decide();

    int wait_ = THINK_FRAMES;
    bool releasePending_ = false;
    bool landing_ = false;  ///< a hinted tile was seen gliding and has not been waited for
    glm::vec2 pointer_{0, 0};
    int hintsRequested_ = 0;
};

}  // namespace sumcross
