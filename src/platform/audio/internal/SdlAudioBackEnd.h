#pragma once
// Voices mixed by VoiceMixer into an SDL audio device that is open only while something plays.
// SDL keeps a paused device's thread feeding silence, so pausing would still wake the process
// dozens of times a second: the device is opened at the first sound and closed from the main
// thread once a short tail of silence after the last one has been handed over (so the end of a
// clip is heard whole, and output starts and stops at zero: no click). The audio thread wakes
// the main loop for that close through SDL's event queue.
//
// Without a usable driver (none named by SDL_AUDIODRIVER works, or no device) it falls back to
// SDL's "dummy" driver, which plays into nothing; headless asks for it directly.

#include <SDL_audio.h>

#include <atomic>
#include <string>

#include "platform/audio/internal/AudioBackEnd.h"
#include "platform/audio/internal/VoiceMixer.h"

namespace platform {

struct SdlAudioFormat {
    int frequency = 44100;
    int blockFrames = 512;  ///< frames per callback: the delay of a sound (12 ms at 44.1 kHz)
    int voices = 16;
    bool headless = false;
};

class SdlAudioBackEnd final : public AudioBackEnd {
public:
    explicit SdlAudioBackEnd(const SdlAudioFormat& format);
    ~SdlAudioBackEnd() override;
    SdlAudioBackEnd(const SdlAudioBackEnd&) = delete;
    SdlAudioBackEnd& operator=(const SdlAudioBackEnd&) = delete;

    std::string Driver() const override { return driver_; }
    bool Start(int voice, Samples samples, float gain) override;
    void SetGain(int voice, float gain) override;
    bool Playing(int voice) const override;
    void StopAll() override;
    void Update() override;
    bool OutputOpen() const override { return device_ != 0; }

    /// Blocks of silence handed over after the last sound before the device closes.
    static constexpr int TAIL_BLOCKS = 3;

private:
    static void Callback(void* self, Uint8* stream, int bytes);
    bool OpenOutput();
    bool StartSubsystem();
    void CloseOutput();

    SdlAudioFormat format_;
    // A headless host never reads SDL's events: the wake-up would only pile up in the queue.
    const bool wakeMainLoop_;
    VoiceMixer mixer_;
    std::string driver_;
    bool subsystemStarted_ = false;
    bool failed_ = false;  // no driver at all: logged once, silent from then on
    SDL_AudioDeviceID device_ = 0;
    // Written by the audio thread, read by the main thread.
    std::atomic<int> quietBlocks_{0};
    std::atomic<bool> drained_{false};
};

}  // namespace platform
