#pragma once
// A sound ready to play: mono float samples (-1..1) at the audio device's mixing rate. Made by
// AudioDevice::CreateClip. A playing voice shares the samples, so a clip may go while it plays.

#include <memory>
#include <vector>

namespace platform {

class AudioClip {
public:
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// False for clips of a silent device (nothing to play).
    bool playable() const { return samples_ != nullptr && !samples_->empty(); }
    /// Length in seconds.
    float seconds() const { return seconds_; }
    const std::shared_ptr<const std::vector<float>>& samples() const { return samples_; }

private:
    friend class AudioDevice;
    AudioClip(std::shared_ptr<const std::vector<float>> samples, float seconds)
        : samples_(std::move(samples)), seconds_(seconds) {}

    std::shared_ptr<const std::vector<float>> samples_;
    float seconds_ = 0.0f;
};

}  // namespace platform
