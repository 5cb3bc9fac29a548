/*
 * Counts each play request, then passes the current clip, volume and group to Audio.
 */
#include "platform/AudioSource.h"

#include "platform/Audio.h"

namespace platform {

void AudioSource::Play() {
    ++playCount_;
    Audio::Play(clip, volume, group);
}

}  // namespace platform
