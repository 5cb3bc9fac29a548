#pragma once
// The game's sounds, synthesised in code (no sound files): mono float samples in -1..1 at a
// given rate, deterministic. AudioDevice converts them to the device's format.

#include <vector>

namespace platform {

class ClipSynth {
public:
    /// A bright three-note rising jingle (C6, E6, G6), about 0.6 s.
    static std::vector<float> WinJingle(int sampleRate);
    /// A soft click for picking a tile up, about 40 ms.
    static std::vector<float> PickUpClick(int sampleRate);
    /// A softer, lower click for dropping a tile.
    static std::vector<float> DropClick(int sampleRate);
    /// A short, light tick for buttons.
    static std::vector<float> ButtonTick(int sampleRate);
    /// Two soft, low falling notes: a full board that is not right yet.
    static std::vector<float> WrongTone(int sampleRate);
};

}  // namespace platform
