#pragma once
// A true equation shows more than colour: every tile the win checker has coloured correct
// carries a badge ("TrueMark": a dark disc with a tick cut out, in the tile's top right corner)
// that reads in greyscale and to colour-blind eyes. It follows the win check's result for each
// equation as the board's model publishes it (never a colour): it appears with the green and
// goes with it, and like the colour it stands still while the game is paused.

#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class SceneObject;
}

namespace sumcross {

class TrueEquationMarks : public platform::Component {
public:
    static constexpr const char* MARK_NAME = "TrueMark";

    void Start() override;

    /// Shows or hides the badge of one tile, creating it on first need.
    static void Show(platform::SceneObject& tile, bool shown);

private:
    /// The badges as the last published result says.
    void Follow();

    std::vector<platform::Ref<platform::SceneObject>> marked_;
};

}  // namespace sumcross
