#include "platform/audio/internal/SdlAudioBackEnd.h"

#include <SDL.h>

#include <span>

#include "platform/core/Log.h"

namespace platform {

SdlAudioBackEnd::SdlAudioBackEnd(const SdlAudioFormat& format)
    : format_(format), wakeMainLoop_(!format.headless), mixer_(format.voices) {}

SdlAudioBackEnd::~SdlAudioBackEnd() {
    CloseOutput();
    if (subsystemStarted_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SdlAudioBackEnd::StartSubsystem() {
    // The driver is chosen when the subsystem starts. Override priority beats the
    // SDL_AUDIODRIVER environment variable, which may name the driver that just failed.
    const auto start = [](const char* forcedDriver) {
        if (forcedDriver != nullptr) {
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, forcedDriver, SDL_HINT_OVERRIDE);
        }
        const bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (forcedDriver != nullptr) {
            SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        }
        if (!started) {
            LogWarning(std::string("Cannot start audio (") +
                       (forcedDriver != nullptr ? forcedDriver : "default") +
                       " driver): " + SDL_GetError());
        }
        return started;
    };
    subsystemStarted_ = (!format_.headless && start(nullptr)) || start("dummy");
    return subsystemStarted_;
}

bool SdlAudioBackEnd::OpenOutput() {
    if (device_ != 0) {
        return true;
    }
    if (failed_) {
        return false;
    }
    if (!subsystemStarted_ && !StartSubsystem()) {
        failed_ = true;
        LogWarning("No audio at all; the game goes on silently");
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = format_.frequency;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(format_.blockFrames);
    want.callback = &SdlAudioBackEnd::Callback;
    want.userdata = this;
    // No changes allowed: SDL converts to whatever the hardware takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device_ == 0) {
        LogWarning(std::string("Cannot open audio: ") + SDL_GetError());
        // A driver that starts but has no device: the dummy one plays into nothing instead.
        if (SDL_GetCurrentAudioDriver() != nullptr &&
            std::string(SDL_GetCurrentAudioDriver()) != "dummy") {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            subsystemStarted_ = false;
            format_.headless = true;
            return OpenOutput();
        }
        failed_ = true;
        return false;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver_.empty()) {
        driver_ = driver != nullptr ? driver : "";
        LogInfo("Audio: " + driver_ + ", " + std::to_string(format_.frequency) + " Hz");
    }
    quietBlocks_ = 0;
    drained_ = false;
    return true;
}

void SdlAudioBackEnd::CloseOutput() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);  // waits for the audio thread to end
        device_ = 0;
    }
    mixer_.ReleaseEnded();
}

bool SdlAudioBackEnd::Start(int voice, Samples samples, float gain) {
    if (!OpenOutput()) {
        return false;
    }
    SDL_LockAudioDevice(device_);
    mixer_.Start(voice, std::move(samples), gain);
    drained_ = false;
    quietBlocks_ = 0;
    SDL_UnlockAudioDevice(device_);
    // A new device starts paused; its first block already holds the sound.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioBackEnd::SetGain(int voice, float gain) {
    if (device_ == 0) {
        return;
    }
    SDL_LockAudioDevice(device_);
    mixer_.SetGain(voice, gain);
    SDL_UnlockAudioDevice(device_);
}

bool SdlAudioBackEnd::Playing(int voice) const {
    if (device_ == 0) {
        return false;
    }
    SDL_LockAudioDevice(device_);
    const bool playing = mixer_.Playing(voice);
    SDL_UnlockAudioDevice(device_);
    return playing;
}

void SdlAudioBackEnd::StopAll() {
    if (device_ == 0) {
        return;
    }
    SDL_LockAudioDevice(device_);
    mixer_.StopAll();
    SDL_UnlockAudioDevice(device_);
}

void SdlAudioBackEnd::Update() {
    if (device_ != 0 && drained_) {
        CloseOutput();
    }
}

void SdlAudioBackEnd::Callback(void* userdata, Uint8* stream, int bytes) {
    auto* self = static_cast<SdlAudioBackEnd*>(userdata);
    self->mixer_.Mix(
        std::span(reinterpret_cast<float*>(stream), static_cast<size_t>(bytes) / sizeof(float)));
    if (self->mixer_.AnyPlaying()) {
        self->quietBlocks_ = 0;
        return;
    }
    if (self->quietBlocks_.fetch_add(1) + 1 == TAIL_BLOCKS) {
        self->drained_ = true;
        if (self->wakeMainLoop_) {
            // Wakes a main loop asleep in its event wait, which then closes the device; the
            // game ignores the event itself.
            SDL_Event wake{};
            wake.type = SDL_USEREVENT;
            SDL_PushEvent(&wake);
        }
    }
}

}  // namespace platform
