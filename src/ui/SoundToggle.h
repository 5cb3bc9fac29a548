#pragma once
// Mutes and unmutes the game through an exposed mixer volume; bound to a toggle whose "on"
// state means muted. The mute is not stored.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class AudioMixer;
class UiImage;
}  // namespace platform

namespace sumcross {

class SoundToggle : public platform::Component {
public:
    /// The mixer whose parameter is set (observed; it outlives the scene).
    platform::AudioMixer* audioMixer = nullptr;
    /// The exposed volume parameter, in decibels.
    std::string audioVolumeParam;
    /// Its object is shown while sound is on.
    platform::Ref<platform::UiImage> soundIcon;

    static constexpr float MUTED_DB = -80.0f;
    static constexpr float FULL_DB = 0.0f;

    /// -80 dB and the icon hidden when `muted`, 0 dB and the icon shown otherwise.
    void OnToggleValueChanged(bool muted);
};

}  // namespace sumcross
