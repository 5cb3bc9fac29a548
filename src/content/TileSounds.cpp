/*
 * Plays one clip for each tile event at its own volume in the master group, with both methods
 * exposed by name for callers that use strings.
 */
#include "content/TileSounds.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioMixer.h"

namespace sumcross {

TileSounds::TileSounds() {
    ExposeMethod("PlayPickUp", &TileSounds::PlayPickUp);
    ExposeMethod("PlayDrop", &TileSounds::PlayDrop);
}

void TileSounds::PlayPickUp() {
    platform::Audio::Play("pickUp", PICK_UP_VOLUME, platform::AudioMixer::MASTER_GROUP);
}

void TileSounds::PlayDrop() {
    platform::Audio::Play("drop", DROP_VOLUME, platform::AudioMixer::MASTER_GROUP);
}

}  // namespace sumcross
