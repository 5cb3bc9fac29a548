/*
 * Writes the mute to the mixer when the toggle changes, and reads it back to set the toggle and
 * the icon when enabled. The mixer is the single source of the state.
 */
#include "ui/SoundToggle.h"

#include "platform/audio/AudioMixer.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiToggle.h"

namespace sumcross {

void SoundToggle::OnToggleValueChanged(bool muted) {
    if (audioMixer != nullptr) {
        audioMixer->SetFloat(audioVolumeParam, muted ? MUTED_DB : FULL_DB);
    }
    if (platform::UiImage* icon = soundIcon.Get()) {
        icon->Object().SetActive(!muted);
    }
}

bool SoundToggle::MixerMuted() const {
    float decibels = FULL_DB;
    // A missing mixer or an unreadable parameter counts as not muted.
    return audioMixer != nullptr && audioMixer->GetFloat(audioVolumeParam, decibels) &&
           decibels <= MUTED_DB;
}

void SoundToggle::ShowMixerState() {
    const bool muted = MixerMuted();
    if (auto* toggle = Object().GetComponent<platform::UiToggle>()) {
        // Notifying here could run OnToggleValueChanged and overwrite the level just read, for
        // example -20 dB with 0 dB.
        toggle->SetIsOnWithoutNotify(muted);
    }
    if (platform::UiImage* icon = soundIcon.Get()) {
        icon->Object().SetActive(!muted);
    }
}

void SoundToggle::OnEnable() {
    ShowMixerState();
}

}  // namespace sumcross
