#include "platform/audio/AudioClip.h"

#include <SDL_mixer.h>

namespace platform {

AudioClip::AudioClip(std::vector<std::uint8_t> samples, float seconds)
    : samples_(std::move(samples)), seconds_(seconds) {}

AudioClip::~AudioClip() {
    // Halts the channels still playing it before the buffer goes.
    if (chunk_ != nullptr) {
        Mix_FreeChunk(chunk_);
    }
}

}  // namespace platform
