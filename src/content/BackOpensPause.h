#pragma once
// The back key (Escape, a phone's back button) opens the pause menu while a puzzle is played:
// the pause menu shows on Escape only in the Playing state, never during the moment between a
// win and the win menu. It runs on the GameEngine object, after the win check of each frame and
// before the menus read the key.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace sumcross {
class ModalMenu;
}

namespace sumcross::content {

class BackOpensPause : public platform::Component {
public:
    platform::Ref<ModalMenu> pauseMenu;

    void Update() override;
};

}  // namespace sumcross::content
