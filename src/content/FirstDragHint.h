#pragma once
// The first run's lesson: on the first board of the first level, until a tile first lands in a
// cell, a fingertip carries a ghost of the right tile from a loose tile to the first cell, over
// and over. Once any tile was placed (told by the board's model, stored through UserData) it
// never shows again. It sits on the GameEngine object and shows only while the game is Playing.

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class SceneObject;
}

namespace sumcross::content {

class FirstDragHint : public platform::Component {
public:
    static constexpr float CYCLE_SECONDS = 1.8f;  // appear, glide, fade, pause
    static constexpr const char* GHOST = "FirstDragGhost";

    void Start() override;
    void Update() override;

    /// How opaque the ghost is (0..1) and how far along its glide (0..1), `seconds` into a
    /// cycle.
    static float GhostAlpha(float seconds);
    static float GlideFraction(float seconds);

private:
    void Build();
    void Stop();
    /// A tile lies in a cell: the lesson is over, for good.
    void Learnt();

    bool wanted_ = false;
    float seconds_ = 0;
    platform::Ref<platform::SceneObject> ghost_;
    platform::Ref<platform::SceneObject> from_;  // the loose tile the glide starts on
    platform::Ref<platform::SceneObject> to_;    // the cell it ends in
    // The ghost's colours at full strength, read when it is built.
    platform::Color tint_, ink_, finger_;
};

}  // namespace sumcross::content
