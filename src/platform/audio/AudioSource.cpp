/*
 * Counts each request, heard or not, then forwards it to Audio.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/Audio.h"

namespace platform {

void AudioSource::Play() {
    ++playCount_;
    Audio::Play(clip, volume, group);
}

}  // namespace platform
