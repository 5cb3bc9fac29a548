#pragma once
// Tells why a locked level does not start: a tap on its node shakes the node briefly and shows
// the map's toast with the level's name and the level that opens it ("Finish +1 first"). It starts
// nothing and stores nothing. It sits on the node's pressable child, beside SelectorEventHandler.

#include <string>

#include "platform/core/Component.h"

namespace sumcross {
class LevelDef;
}

namespace sumcross::content {

class LockedNodeFeedback : public platform::Component {
public:
    static constexpr float SHAKE_SECONDS = 0.35f;
    static constexpr float SHAKE_AMPLITUDE = 0.08f;  // world units, local to the node
    static constexpr const char* TOAST = "Toast";    // the map's MapToast object

    /// "Finish X first", X being the level before `level` the player can play (else the first).
    static std::string WhyLocked(const LevelDef& level);

    bool ReceivesPointer() const override { return true; }
    void OnPointerUp(const platform::PointerEvent& event) override;
    void Update() override;

private:
    void Offset(float x);
    float shaking_ = 0;  // seconds of shake left
};

}  // namespace sumcross::content
