/*
 * Builds each sound by adding decaying sine notes into a silent buffer of fixed length. The buffer
 * sets the clip's length, so a note's start plus length should fit inside it. Times are in seconds
 * and become sample counts through the rate.
 */
#include "platform/audio/internal/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

// Adds a note with a quick attack and an exponential decay; a few harmonics make it bright.
void AddNote(std::vector<float>& out, int rate, float start, float length, float frequency,
             float peak, float decay, bool harmonics) {
    const int first = static_cast<int>(start * rate);
    const int count = static_cast<int>(length * rate);
    const float attack = 0.004f;
    // Stops at the buffer's end, so a note that is too long is cut rather than growing the clip.
    for (int i = 0; i < count && first + i < static_cast<int>(out.size()); ++i) {
        const float t = static_cast<float>(i) / rate;
        // Rises over the first 4 ms, then falls to about 37% after each `decay` seconds; the last
        // 10 ms also ramp down.
        const float envelope = std::min(1.0f, t / attack) * std::exp(-t / decay) *
                               // fade the tail to zero so the clip ends without a pop
                               std::min(1.0f, (length - t) / 0.01f);
        const float phase = 2.0f * std::numbers::pi_v<float> * frequency * t;
        float s = std::sin(phase);
        if (harmonics) {
            s += 0.3f * std::sin(2.0f * phase) + 0.12f * std::sin(3.0f * phase);
        }
        // Added, not assigned, so overlapping notes mix. Nothing clamps the sum, so peaks must
        // leave room.
        out[first + i] += peak * envelope * s;
    }
}

std::vector<float> Silence(int rate, float seconds) {
    // A rate of zero or less counts as 1, which gives an empty buffer for lengths under a second.
    return std::vector<float>(static_cast<size_t>(std::max(1, rate) * seconds), 0.0f);
}

std::vector<float> Click(int rate, float frequency, float peak, float decay) {
    std::vector<float> out = Silence(rate, 0.04f);
    AddNote(out, rate, 0.0f, 0.04f, frequency, peak, decay, false);
    return out;
}

}  // namespace

std::vector<float> ClipSynth::WinJingle(int rate) {
    std::vector<float> out = Silence(rate, 0.62f);
    AddNote(out, rate, 0.00f, 0.20f, 1046.5f, 0.28f, 0.10f, true);
    AddNote(out, rate, 0.12f, 0.20f, 1318.5f, 0.28f, 0.10f, true);
    // Ends at 0.24 + 0.38 = 0.62 s, the buffer's length. At most two notes overlap, bounded by
    // 1.42 * (0.28 + 0.30), about 0.82.
    AddNote(out, rate, 0.24f, 0.38f, 1568.0f, 0.30f, 0.16f, true);
    return out;
}

std::vector<float> ClipSynth::PickUpClick(int rate) {
    return Click(rate, 1200.0f, 0.35f, 0.008f);
}

std::vector<float> ClipSynth::DropClick(int rate) {
    return Click(rate, 700.0f, 0.22f, 0.010f);
}

std::vector<float> ClipSynth::ButtonTick(int rate) {
    std::vector<float> out = Silence(rate, 0.02f);
    AddNote(out, rate, 0.0f, 0.02f, 2000.0f, 0.25f, 0.004f, false);
    return out;
}

std::vector<float> ClipSynth::WrongTone(int rate) {
    std::vector<float> out = Silence(rate, 0.34f);
    AddNote(out, rate, 0.00f, 0.16f, 392.0f, 0.16f, 0.08f, false);
    // Starts 20 ms before the first note ends, so there is no gap.
    AddNote(out, rate, 0.14f, 0.20f, 311.1f, 0.16f, 0.09f, false);
    return out;
}

}  // namespace platform
