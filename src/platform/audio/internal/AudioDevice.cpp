#include "platform/audio/internal/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/internal/ClipSynth.h"
#include "platform/core/Log.h"

namespace platform {

std::unique_ptr<AudioDevice> AudioDevice::Open(const AudioDeviceDef& def) {
    auto device = std::unique_ptr<AudioDevice>(new AudioDevice());
    const bool opened =
        (!def.headless && device->TryOpen(def, nullptr)) || device->TryOpen(def, "dummy");
    if (!opened) {
        LogWarning("No audio at all; the game goes on silently");
        return device;
    }
    LogInfo("Audio: " + device->driver_ + ", " + std::to_string(device->frequency_) + " Hz");
    device->routes_.assign(static_cast<size_t>(std::max(1, def.channels)), {});
    device->mixer_.SetOnChange([d = device.get()] { d->ApplyAllVolumes(); });
    const int rate = device->frequency_;
    device->clips_["win"] = device->CreateClip(ClipSynth::WinJingle(rate));
    device->clips_["pickUp"] = device->CreateClip(ClipSynth::PickUpClick(rate));
    device->clips_["drop"] = device->CreateClip(ClipSynth::DropClick(rate));
    device->clips_["button"] = device->CreateClip(ClipSynth::ButtonTick(rate));
    device->clips_["wrong"] = device->CreateClip(ClipSynth::WrongTone(rate));
    return device;
}

bool AudioDevice::TryOpen(const AudioDeviceDef& def, const char* forcedDriver) {
    // The driver is chosen when the subsystem starts. Override priority beats the
    // SDL_AUDIODRIVER environment variable, which may name the driver that just failed.
    if (forcedDriver != nullptr) {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, forcedDriver, SDL_HINT_OVERRIDE);
    }
    const int started = SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (forcedDriver != nullptr) {
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    const std::string label = forcedDriver != nullptr ? forcedDriver : "default";
    if (started != 0) {
        LogWarning("Cannot start audio (" + label + " driver): " + SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(def.frequency, MIX_DEFAULT_FORMAT, 2, def.chunkSize) != 0) {
        LogWarning("Cannot open audio (" + label + " driver): " + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0) {
        LogWarning(std::string("Cannot query the audio format: ") + Mix_GetError());
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    if (Mix_AllocateChannels(std::max(1, def.channels)) < 1) {
        LogWarning(std::string("Cannot allocate mixer channels: ") + Mix_GetError());
    }
    frequency_ = frequency;
    format_ = format;
    outputChannels_ = channels;
    const char* driver = SDL_GetCurrentAudioDriver();
    driver_ = driver != nullptr ? driver : label;
    open_ = true;
    subsystemStarted_ = true;
    return true;
}

AudioDevice::~AudioDevice() {
    // Chunks go before the mixer closes.
    clips_.clear();
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
    }
    if (subsystemStarted_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

std::unique_ptr<AudioClip> AudioDevice::CreateClip(std::span<const float> mono) {
    const float seconds = static_cast<float>(mono.size()) / static_cast<float>(frequency_);
    if (!open_ || mono.empty()) {
        return std::unique_ptr<AudioClip>(new AudioClip({}, seconds));
    }
    SDL_AudioCVT cvt;
    const int built = SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, frequency_, format_,
                                        static_cast<Uint8>(outputChannels_), frequency_);
    if (built < 0) {
        LogError(std::string("Cannot convert a clip to the device format: ") + SDL_GetError());
        return std::unique_ptr<AudioClip>(new AudioClip({}, seconds));
    }
    const int bytesIn = static_cast<int>(mono.size() * sizeof(float));
    std::vector<std::uint8_t> buffer(static_cast<size_t>(bytesIn) * std::max(1, cvt.len_mult));
    std::memcpy(buffer.data(), mono.data(), static_cast<size_t>(bytesIn));
    int length = bytesIn;
    if (built == 1) {
        cvt.buf = buffer.data();
        cvt.len = bytesIn;
        if (SDL_ConvertAudio(&cvt) != 0) {
            LogError(std::string("Cannot convert a clip: ") + SDL_GetError());
            return std::unique_ptr<AudioClip>(new AudioClip({}, seconds));
        }
        length = cvt.len_cvt;
    }
    buffer.resize(static_cast<size_t>(length));
    auto clip = std::unique_ptr<AudioClip>(new AudioClip(std::move(buffer), seconds));
    clip->chunk_ = Mix_QuickLoad_RAW(clip->samples_.data(), static_cast<Uint32>(length));
    if (clip->chunk_ == nullptr) {
        LogError(std::string("Cannot load a clip: ") + Mix_GetError());
    }
    return clip;
}

const AudioClip* AudioDevice::Find(std::string_view name) const {
    auto it = clips_.find(name);
    if (it == clips_.end()) {
        if (open_) {
            LogWarning("Unknown audio clip: " + std::string(name));
        }
        return nullptr;
    }
    return it->second.get();
}

int AudioDevice::Play(const AudioClip& clip, float volume, std::string_view group) {
    if (!open_ || !clip.playable()) {
        return -1;
    }
    const int channel = Mix_PlayChannel(-1, clip.chunk(), 0);
    if (channel < 0) {
        // All channels busy is normal under a burst of sounds; not worth a line each time.
        return -1;
    }
    if (static_cast<size_t>(channel) >= routes_.size()) {
        routes_.resize(static_cast<size_t>(channel) + 1);
    }
    routes_[channel] = {std::string(group), std::clamp(volume, 0.0f, 1.0f)};
    ApplyVolume(channel);
    return channel;
}

void AudioDevice::StopAll() {
    if (open_) {
        Mix_HaltChannel(-1);
    }
}

void AudioDevice::ApplyVolume(int channel) {
    const ChannelRoute& route = routes_[channel];
    const float gain = std::clamp(route.volume * mixer_.GroupGain(route.group), 0.0f, 1.0f);
    Mix_Volume(channel, static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
}

void AudioDevice::ApplyAllVolumes() {
    for (size_t channel = 0; channel < routes_.size(); ++channel) {
        if (Mix_Playing(static_cast<int>(channel)) != 0) {
            ApplyVolume(static_cast<int>(channel));
        }
    }
}

float AudioDevice::ChannelVolume(int channel) const {
    if (!open_ || channel < 0) {
        return 0.0f;
    }
    return static_cast<float>(Mix_Volume(channel, -1)) / MIX_MAX_VOLUME;
}

}  // namespace platform
