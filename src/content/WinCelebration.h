#pragma once
// The moment of a win on the board: the placed tiles pop one after another in board order and
// a few sparks rise from the board and fade. It starts in the frame the game state becomes Win
// and runs once; it changes no game state and makes no one wait (the win menu still opens at
// its own time, over a board that stays visible).

#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class SceneObject;
}

namespace sumcross::content {

class WinCelebration : public platform::Component {
public:
    static constexpr float POP_STEP = 0.05f;     // seconds between two tiles' pops
    static constexpr float POP_SECONDS = 0.25f;  // one tile's pop, up and back
    static constexpr float POP_SCALE = 1.25f;    // a tile's largest scale in its pop
    static constexpr int SPARKS = 10;
    static constexpr float SPARK_SECONDS = 0.9f;  // a spark's rise and fade

    /// Whether the celebration has begun in this scene (it begins at most once).
    bool Started() const { return started_; }
    /// The tiles in the order they pop.
    const std::vector<platform::Ref<platform::SceneObject>>& Tiles() const { return tiles_; }
    /// The scale of the tile `index` at `seconds` after the start.
    static float PopScale(int index, float seconds);

    void Update() override;

private:
    struct Spark {
        platform::Ref<platform::SceneObject> object;
        glm::vec2 from;
        glm::vec2 velocity;
    };
    void Begin();
    void Step();

    bool started_ = false;
    bool ended_ = false;
    float seconds_ = 0;
    std::vector<platform::Ref<platform::SceneObject>> tiles_;
    std::vector<Spark> sparks_;
};

}  // namespace sumcross::content
