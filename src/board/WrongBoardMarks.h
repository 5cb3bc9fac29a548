#pragma once
// A full board that is not a win says where: when every cell holds a tile and some equation is
// false, the tiles of each false equation get a red outline ("WrongMark") that shakes briefly,
// and one soft "wrong" sound plays from the scene object "WrongSound". An equation's mark goes
// as soon as one of its tiles moves. Nothing else happens: no penalty, no dialog, the colours
// stay the win checker's. Runs after the WinChecker in the frame (a winning board is left
// alone) and only while Playing.

#include <vector>

#include "game/engine/GameEngine.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Task.h"

namespace platform {
class SceneObject;
}

namespace sumcross {

class WrongBoardMarks : public platform::Component {
public:
    static constexpr float SHAKE_SECONDS = 0.3f;
    static constexpr const char* MARK_NAME = "WrongMark";
    static constexpr const char* SOUND_OBJECT = "WrongSound";

    /// Indices (in the board's order) of the equations marked now.
    std::vector<size_t> MarkedEquations() const;

    void Update() override;

private:
    struct Marked {
        size_t equation = 0;
        std::vector<platform::Ref<platform::SceneObject>> tiles;
    };

    void Unmark(size_t index);
    void AddMark(platform::SceneObject& tile);
    static platform::Task Shake(platform::Ref<platform::SceneObject> mark,
                                platform::Ref<platform::SceneObject> text);
    static std::vector<platform::Ref<platform::SceneObject>> TilesOf(const Equation& equation);

    std::vector<Marked> marked_;
    std::vector<platform::Ref<platform::SceneObject>> judged_;  ///< the full board last judged
};

}  // namespace sumcross
