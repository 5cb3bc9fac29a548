#pragma once
// The game's sound output: the built-in clips, voices routed through mixer groups, and a back
// end that plays them (SdlAudioBackEnd on the desktop). Opening never fails and costs no device:
// the output opens at the first sound and closes after the last (see SdlAudioBackEnd); where no
// device can play, sounds go into SDL's "dummy" driver, or nowhere.
//
// Supports: short clips from synthesised samples on free voices, a volume per play, mixer
// groups (AudioMixer) whose dB parameters apply to the voices routed through them, also while
// they play. Does not: stream music, pan, loop.
//
// Built-in clips, made when first asked for: "win" (jingle), "pickUp" (click), "drop" (softer
// click), "button" (tick), "wrong" (two low notes).

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/internal/AudioBackEnd.h"

namespace platform {

struct AudioDeviceDef {
    bool headless = false;  ///< use the dummy driver, never a real device
    int frequency = 44100;  ///< the rate clips are made and mixed at (the driver converts)
    int channels = 16;      ///< sounds that can play at once
};

class AudioDevice {
public:
    /// The SDL back end.
    static std::unique_ptr<AudioDevice> Open(const AudioDeviceDef& def = {});
    /// Another back end (a browser's, a test's).
    static std::unique_ptr<AudioDevice> Open(const AudioDeviceDef& def,
                                             std::unique_ptr<AudioBackEnd> backEnd);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// True when nothing can play at all (the back end failed): everything is a no-op.
    bool silent() const { return backEnd_ == nullptr; }
    /// The driver in use ("pulseaudio", "dummy", ...; empty before the first sound).
    std::string driver() const { return backEnd_ != nullptr ? backEnd_->Driver() : ""; }
    int sampleRate() const { return frequency_; }

    /// Mono samples (-1..1 at sampleRate()) as a clip.
    std::unique_ptr<AudioClip> CreateClip(std::span<const float> monoSamples) const;
    /// A built-in clip by name, or nullptr (logged) for an unknown name.
    const AudioClip* Find(std::string_view name) const;

    /// Plays a clip on a free voice at `volume` (0..1) through `group`'s gain. Returns the
    /// voice, or -1 when silent, no voice is free or the clip cannot play.
    int Play(const AudioClip& clip, float volume = 1.0f,
             std::string_view group = AudioMixer::MASTER_GROUP);
    void StopAll();
    /// On the main thread once a frame: lets the back end close an output that went quiet.
    void Update();
    /// Whether the back end's output is open now (closed at rest).
    bool OutputOpen() const { return backEnd_ != nullptr && backEnd_->OutputOpen(); }

    AudioMixer& mixer() { return mixer_; }
    /// Volume a voice plays at now (0..1), after its group's gain; 0 once it has ended.
    float ChannelVolume(int channel) const;

private:
    struct Route {
        std::string group;
        float volume = 1.0f;
    };
    AudioDevice() = default;
    float GainOf(const Route& route) const;
    void ApplyAllVolumes();

    std::unique_ptr<AudioBackEnd> backEnd_;
    int frequency_ = 44100;
    AudioMixer mixer_;
    std::vector<Route> routes_;
    // Built-in clips made so far (Find makes them on first use).
    mutable std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
};

}  // namespace platform
