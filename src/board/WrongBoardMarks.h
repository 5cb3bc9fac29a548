#pragma once
// A full board that is not a win says where: when every cell holds a tile and some equation is
// false, the tiles of each false equation get a red outline ("WrongMark") that shakes briefly,
// and one soft "wrong" sound plays from the scene object "WrongSound". An equation's mark goes
// as soon as one of its tiles moves. Nothing else happens: no penalty, no dialog, the colours
// stay the win checker's. It follows the board's model: a full board is judged by the win
// check's result as published (a winning board is left alone), only while Playing, and a mark
// goes with the link change that moves one of its tiles.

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

    void Start() override;

private:
    struct Marked {
        size_t equation = 0;
        std::vector<platform::Ref<platform::SceneObject>> tiles;
    };

    void UnmarkMoved(const std::vector<const PlaceHolder*>& cells);
    void Judge();
    void Unmark(size_t index);
    void AddMark(platform::SceneObject& tile);
    static platform::Task Shake(platform::Ref<platform::SceneObject> mark,
                                platform::Ref<platform::SceneObject> text);
    static std::vector<platform::Ref<platform::SceneObject>> TilesOf(const Equation& equation);

    std::vector<Marked> marked_;
};

}  // namespace sumcross
