#pragma once
// Sound output through SDL2_mixer. Opening never fails: without a sound device it falls back
// to SDL's "dummy" driver (plays into nothing), and if even that fails it stays silent. Headless
// runs ask for the dummy driver directly.
//
// Supports: short clips from synthesised samples on free channels, a volume per play, mixer
// groups (AudioMixer) whose dB parameters apply to the channels routed through them.
// Does not: stream music, pan, loop.
//
// Built-in clips, made at open: "win" (jingle), "pickUp" (click), "drop" (softer click),
// "button" (tick).

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"

namespace platform {

struct AudioDeviceDef {
    bool headless = false;  ///< use the dummy driver, never a real device
    int frequency = 44100;  ///< asked for; the device may choose another (see sampleRate())
    int chunkSize = 1024;   ///< samples per mixing block (latency)
    int channels = 16;      ///< sounds that can play at once
};

class AudioDevice {
public:
    static std::unique_ptr<AudioDevice> Open(const AudioDeviceDef& def = {});
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// True when no mixer could be opened at all: everything is a no-op.
    bool silent() const { return !open_; }
    /// The SDL audio driver in use ("pulseaudio", "dummy", ...; empty when silent).
    const std::string& driver() const { return driver_; }
    int sampleRate() const { return frequency_; }

    /// Converts mono samples (-1..1 at sampleRate()) to the device format. The clip must not
    /// outlive the device.
    std::unique_ptr<AudioClip> CreateClip(std::span<const float> monoSamples);
    /// A built-in clip by name, or nullptr (logged) for an unknown name.
    const AudioClip* Find(std::string_view name) const;

    /// Plays a clip on a free channel at `volume` (0..1) through `group`'s gain. Returns the
    /// channel, or -1 when silent, no channel is free or the clip cannot play.
    int Play(const AudioClip& clip, float volume = 1.0f,
             std::string_view group = AudioMixer::MASTER_GROUP);
    void StopAll();

    AudioMixer& mixer() { return mixer_; }
    /// Volume a channel plays at now (0..1), after its group's gain; for tests.
    float ChannelVolume(int channel) const;

private:
    struct ChannelRoute {
        std::string group;
        float volume = 1.0f;
    };
    AudioDevice() = default;
    bool TryOpen(const AudioDeviceDef& def, const char* forcedDriver);
    void ApplyVolume(int channel);
    void ApplyAllVolumes();

    bool open_ = false;
    bool subsystemStarted_ = false;
    std::string driver_;
    int frequency_ = 44100;
    std::uint16_t format_ = 0;
    int outputChannels_ = 0;
    AudioMixer mixer_;
    std::vector<ChannelRoute> routes_;
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
};

}  // namespace platform
