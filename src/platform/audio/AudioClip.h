#pragma once
// A sound ready to play: samples in the audio device's own format and the SDL_mixer chunk that
// points into them (Mix_QuickLoad_RAW does not copy, so the clip keeps the buffer).
// Made by AudioDevice::CreateClip; must be destroyed before the device.

#include <cstdint>
#include <vector>

struct Mix_Chunk;

namespace platform {

class AudioClip {
public:
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// False for clips of a silent device (nothing to play).
    bool playable() const { return chunk_ != nullptr; }
    /// Length in seconds.
    float seconds() const { return seconds_; }
    Mix_Chunk* chunk() const { return chunk_; }

private:
    friend class AudioDevice;
    AudioClip(std::vector<std::uint8_t> samples, float seconds);

    std::vector<std::uint8_t> samples_;
    Mix_Chunk* chunk_ = nullptr;
    float seconds_ = 0.0f;
};

}  // namespace platform
