#pragma once
// Mixes the voices that play now into interleaved stereo floats, the way an audio callback
// asks for them. Plain arithmetic with no SDL in it; the caller keeps it from being changed
// while it mixes (SdlAudioBackEnd locks the device around every change).

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace platform {

class VoiceMixer {
public:
    using Samples = std::shared_ptr<const std::vector<float>>;

    explicit VoiceMixer(int voices) : voices_(static_cast<size_t>(voices > 0 ? voices : 1)) {}

    int VoiceCount() const { return static_cast<int>(voices_.size()); }
    /// Plays mono `samples` on `voice` from their start, replacing what it played.
    void Start(int voice, Samples samples, float gain);
    void SetGain(int voice, float gain);
    bool Playing(int voice) const;
    bool AnyPlaying() const;
    void StopAll();
    /// Lets go of the samples of voices that have ended (outside the audio thread: a clip's
    /// last owner frees it there).
    void ReleaseEnded();

    /// Writes `out.size() / 2` stereo frames: the sum of every playing voice times its gain,
    /// clamped to -1..1; voices that reach their end stop. Silence when nothing plays.
    void Mix(std::span<float> out);

private:
    struct Voice {
        Samples samples;
        size_t position = 0;
        float gain = 1.0f;
        bool playing = false;
    };
    Voice* At(int voice);
    std::vector<Voice> voices_;
};

}  // namespace platform
