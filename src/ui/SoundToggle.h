#pragma once
// Mutes and unmutes the game through an exposed mixer volume; bound to a toggle whose "on"
// state means muted. The mute is not stored: it lives in the mixer for the whole run, and each
// time the toggle is shown it reads the mixer, so no scene change or other control can leave
// it showing the opposite.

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
    /// Sets the toggle on the same object and the icon to the mixer's state, telling no one.
    void ShowMixerState();
    /// Whether the mixer's parameter is at the muted level.
    bool MixerMuted() const;

    void OnEnable() override;
};

}  // namespace sumcross
