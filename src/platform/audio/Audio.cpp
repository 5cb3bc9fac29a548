/*
 * Passes sound requests on to the attached device and drops them when there is none. One static
 * state holds the device pointer and a fallback mixer; Attach copies no levels between that mixer
 * and the device's.
 */
#include "platform/audio/Audio.h"

#include "platform/audio/AudioMixer.h"
#include "platform/audio/internal/AudioDevice.h"

namespace platform {

namespace {
struct AudioState {
    AudioDevice* device = nullptr;
    AudioMixer standalone;
};
AudioState& State() {
    static AudioState state;
    return state;
}
}  // namespace

void Audio::Attach(AudioDevice* device) {
    State().device = device;
}

AudioDevice* Audio::Device() {
    return State().device;
}

AudioMixer& Audio::Mixer() {
    return State().device != nullptr ? State().device->mixer() : State().standalone;
}

void Audio::Play(std::string_view clip, float volume, std::string_view group) {
    AudioDevice* device = State().device;
    if (device == nullptr) {
        return;
    }
    // An unknown name gives null here and nothing plays.
    if (const AudioClip* c = device->Find(clip)) {
        device->Play(*c, volume, group);
    }
}

}  // namespace platform
