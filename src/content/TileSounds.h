#pragma once
// The soft clicks of a tile being picked up and dropped, called by the tile's animation events.

#include "platform/core/Component.h"

namespace sumcross {

class TileSounds : public platform::Component {
public:
    TileSounds();

    void PlayPickUp();
    void PlayDrop();

    static constexpr float PICK_UP_VOLUME = 0.5f;  // 0..1
    static constexpr float DROP_VOLUME = 0.35f;    // 0..1
};

}  // namespace sumcross
