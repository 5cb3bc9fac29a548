#include "ui/SoundToggle.h"

#include "platform/audio/AudioMixer.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiImage.h"

namespace sumcross {

void SoundToggle::OnToggleValueChanged(bool muted) {
    if (audioMixer != nullptr) {
        audioMixer->SetFloat(audioVolumeParam, muted ? MUTED_DB : FULL_DB);
    }
    if (platform::UiImage* icon = soundIcon.Get()) {
        icon->Object().SetActive(!muted);
    }
}

}  // namespace sumcross
