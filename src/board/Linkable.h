#pragma once
// Sits on a placeholder's "Link" child: a tile's link collider touching it links that tile.

#include "platform/core/Component.h"

namespace sumcross {

class Linkable : public platform::Component {
public:
    /// Links the tile whose "Link" child began the contact, when both sides are free.
    void OnTriggerEnter(const platform::TriggerContact& contact) override;
};

}  // namespace sumcross
