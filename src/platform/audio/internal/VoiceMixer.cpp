/*
 * Each voice is a slot holding a shared clip, a read position, a gain and a playing flag. Start
 * fills a slot, Mix advances it and clears the flag at the clip's end, and ReleaseEnded drops the
 * clip later, so mixing itself frees no samples. Calls with a voice number out of range do
 * nothing.
 */
#include "platform/audio/internal/VoiceMixer.h"

#include <algorithm>

namespace platform {

VoiceMixer::Voice* VoiceMixer::At(int voice) {
    return voice >= 0 && voice < VoiceCount() ? &voices_[static_cast<size_t>(voice)] : nullptr;
}

void VoiceMixer::Start(int voice, Samples samples, float gain) {
    if (Voice* v = At(voice)) {
        v->samples = std::move(samples);
        v->position = 0;
        v->gain = gain;
        // A null or empty clip leaves the slot idle, which lets Mix dereference the samples of a
        // playing voice unchecked.
        v->playing = v->samples != nullptr && !v->samples->empty();
    }
}

void VoiceMixer::SetGain(int voice, float gain) {
    if (Voice* v = At(voice)) {
        v->gain = gain;
    }
}

bool VoiceMixer::Playing(int voice) const {
    return voice >= 0 && voice < VoiceCount() && voices_[static_cast<size_t>(voice)].playing;
}

bool VoiceMixer::AnyPlaying() const {
    return std::any_of(voices_.begin(), voices_.end(), [](const Voice& v) { return v.playing; });
}

void VoiceMixer::StopAll() {
    for (Voice& v : voices_) {
        v.playing = false;
    }
}

void VoiceMixer::ReleaseEnded() {
    for (Voice& v : voices_) {
        if (!v.playing) {
            v.samples.reset();
        }
    }
}

void VoiceMixer::Mix(std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    const size_t frames = out.size() / 2;
    for (Voice& v : voices_) {
        if (!v.playing) {
            continue;
        }
        const std::vector<float>& samples = *v.samples;
        // With 512 frames wanted and 188 samples left, 188 are added, the rest stays silent and
        // the voice stops.
        const size_t n = std::min(frames, samples.size() - v.position);
        for (size_t i = 0; i < n; ++i) {
            const float s = samples[v.position + i] * v.gain;
            out[2 * i] += s;
            out[2 * i + 1] += s;
        }
        v.position += n;
        v.playing = v.position < samples.size();
    }
    // Clamped after summing: 0.8 + 0.7 gives 1.0.
    for (float& s : out) {
        s = std::clamp(s, -1.0f, 1.0f);
    }
}

}  // namespace platform
