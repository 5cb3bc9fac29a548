#pragma once
// Plays one clip when asked, through a mixer group.

#include <string>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Component.h"

namespace platform {

class AudioSource : public Component {
public:
    std::string clip;     // a built-in clip name ("win", "pickUp", ...)
    float volume = 1.0f;  // 0..1, before the group's gain
    std::string group = AudioMixer::MASTER_GROUP;

    void Play();
    /// How many times Play was called (tests and the autoplay soak read it).
    int PlayCount() const { return playCount_; }

private:
    int playCount_ = 0;
};

}  // namespace platform
