#pragma once
// The game's sound output as components see it: the open device (if any) and its mixer.
//
// Without a device (tests, or before start-up) sounds are counted but not heard, and the
// mixer still takes its parameters, so the game behaves the same with or without sound.

#include <string_view>

namespace platform {

class AudioDevice;
class AudioMixer;

class Audio {
public:
    /// Uses `device` for every sound from now on (observed, not owned); null detaches.
    static void Attach(AudioDevice* device);
    static AudioDevice* Device();
    /// The device's mixer, or a stand-alone one when no device is attached.
    static AudioMixer& Mixer();
    /// Plays a built-in clip ("win", "pickUp", "drop", "button", "wrong") through a mixer group.
    static void Play(std::string_view clip, float volume, std::string_view group);
};

}  // namespace platform
