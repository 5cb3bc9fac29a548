#pragma once
// A true equation shows more than colour: every tile the win checker has coloured correct
// carries a badge ("TrueMark": a dark disc with a tick cut out, in the tile's top right corner)
// that reads in greyscale and to colour-blind eyes. It follows the colour: it appears with the
// green and goes with it, and like the colour it stands still while the game is paused. Runs
// after the WinChecker in the frame.

#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace platform {
class SceneObject;
}

namespace sumcross {

class TrueEquationMarks : public platform::Component {
public:
    static constexpr const char* MARK_NAME = "TrueMark";

    void Update() override;

    /// Shows or hides the badge of one tile, creating it on first need.
    static void Show(platform::SceneObject& tile, bool shown);
};

}  // namespace sumcross
