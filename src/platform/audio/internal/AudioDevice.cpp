/*
 * Turns a clip name into samples and plays them on the first free voice of a back end. Find
 * synthesises and caches a clip, Play records the voice's group and volume as a route, and GainOf
 * combines that route with the mixer's current level. Because routes keep the unmixed volume, a
 * mixer change can recompute the gain of voices already playing.
 */
#include "platform/audio/internal/AudioDevice.h"

#include <algorithm>

#include "platform/audio/internal/ClipSynth.h"
#include "platform/audio/internal/SdlAudioBackEnd.h"
#include "platform/audio/internal/WebAudioBackEnd.h"
#include "platform/core/Log.h"

namespace platform {

std::unique_ptr<AudioDevice> AudioDevice::Open(const AudioDeviceDef& def) {
#ifdef __EMSCRIPTEN__
    // A page plays through Web Audio: SDL's browser audio mixes on the page's main thread.
    if (!def.headless) {
        return Open(def,
                    std::make_unique<WebAudioBackEnd>(def.frequency, std::max(1, def.channels)));
    }
#endif
    return Open(def, std::make_unique<SdlAudioBackEnd>(SdlAudioFormat{
                         .frequency = def.frequency,
                         .voices = std::max(1, def.channels),
                         .headless = def.headless,
                     }));
}

std::unique_ptr<AudioDevice> AudioDevice::Open(const AudioDeviceDef& def,
                                               std::unique_ptr<AudioBackEnd> backEnd) {
    // The constructor is private, so std::make_unique cannot call it.
    auto device = std::unique_ptr<AudioDevice>(new AudioDevice());
    device->backEnd_ = std::move(backEnd);
    device->frequency_ = def.frequency;
    // Voice numbers index both this list and the back end's voices, so the two counts must agree;
    // both use at least one.
    device->routes_.assign(static_cast<size_t>(std::max(1, def.channels)), {});
    // The raw pointer stays valid because the device lives on the heap, cannot be copied and owns
    // the mixer that holds this callback.
    device->mixer_.SetOnChange([d = device.get()] { d->ApplyAllVolumes(); });
    return device;
}

AudioDevice::~AudioDevice() = default;

std::unique_ptr<AudioClip> AudioDevice::CreateClip(std::span<const float> mono) const {
    const float seconds = static_cast<float>(mono.size()) / static_cast<float>(frequency_);
    // Without a back end the clip has null samples, so playable() is false, but its length is
    // still set.
    auto samples = backEnd_ != nullptr
                       ? std::make_shared<const std::vector<float>>(mono.begin(), mono.end())
                       : nullptr;
    return std::unique_ptr<AudioClip>(new AudioClip(std::move(samples), seconds));
}

const AudioClip* AudioDevice::Find(std::string_view name) const {
    if (auto it = clips_.find(name); it != clips_.end()) {
        return it->second.get();
    }
    // Made when first asked for: a start that plays nothing synthesises nothing.
    using Synth = std::vector<float> (*)(int sampleRate);
    static constexpr std::pair<std::string_view, Synth> BUILT_IN[] = {
        {"win", &ClipSynth::WinJingle},   {"pickUp", &ClipSynth::PickUpClick},
        {"drop", &ClipSynth::DropClick},  {"button", &ClipSynth::ButtonTick},
        {"wrong", &ClipSynth::WrongTone},
    };
    for (const auto& [builtIn, synth] : BUILT_IN) {
        if (builtIn == name) {
            auto clip = CreateClip(synth(frequency_));
            // The map owns the clip and entries are not removed, so the returned pointer lasts as
            // long as the device.
            return clips_.emplace(std::string(name), std::move(clip)).first->second.get();
        }
    }
    if (backEnd_ != nullptr) {
        LogWarning("Unknown audio clip: " + std::string(name));
    }
    return nullptr;
}

int AudioDevice::Play(const AudioClip& clip, float volume, std::string_view group) {
    if (backEnd_ == nullptr || !clip.playable()) {
        return -1;
    }
    int voice = 0;
    // Takes the lowest idle voice; a playing one is not cut off for a new sound.
    while (voice < static_cast<int>(routes_.size()) && backEnd_->Playing(voice)) {
        ++voice;
    }
    if (voice == static_cast<int>(routes_.size())) {
        // All voices busy is normal under a burst of sounds; not worth a line each time.
        return -1;
    }
    Route& route = routes_[static_cast<size_t>(voice)];
    // Overwrites the route of the sound that ended here. The volume is clamped before the group's
    // gain: 1.5 is stored as 1.
    route = {std::string(group), std::clamp(volume, 0.0f, 1.0f)};
    return backEnd_->Start(voice, clip.samples(), GainOf(route)) ? voice : -1;
}

void AudioDevice::StopAll() {
    if (backEnd_ != nullptr) {
        backEnd_->StopAll();
    }
}

void AudioDevice::Update() {
    if (backEnd_ != nullptr) {
        backEnd_->Update();
    }
}

float AudioDevice::GainOf(const Route& route) const {
    // Volume 0.5 through a group at -20 dB gives 0.05. The second clamp matters for groups above 0
    // dB, whose gain exceeds 1.
    return std::clamp(route.volume * mixer_.GroupGain(route.group), 0.0f, 1.0f);
}

void AudioDevice::ApplyAllVolumes() {
    for (size_t voice = 0; voice < routes_.size(); ++voice) {
        // Idle voices keep stale routes, so they are skipped; Play works out a fresh gain when it
        // reuses one.
        if (backEnd_->Playing(static_cast<int>(voice))) {
            backEnd_->SetGain(static_cast<int>(voice), GainOf(routes_[voice]));
        }
    }
}

float AudioDevice::ChannelVolume(int channel) const {
    if (backEnd_ == nullptr || channel < 0 || channel >= static_cast<int>(routes_.size()) ||
        !backEnd_->Playing(channel)) {
        return 0.0f;
    }
    return GainOf(routes_[static_cast<size_t>(channel)]);
}

}  // namespace platform
