/*
 * Clips and sounds live in a page-side object, while this side keeps only what it needs to answer
 * without asking the page. A clip's index in buffers_ is also its index in the page's buffer list,
 * and a voice number indexes both endsAt_ and the page's voice list. Start finds or makes the
 * buffer, replaces the voice's source and records when the sound will end; Playing then just
 * compares that time with the clock. The other calls touch the page object only when the
 * constructor managed to create it.
 */
#include "platform/audio/internal/WebAudioBackEnd.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include <algorithm>

#include "platform/core/Log.h"

namespace platform {

WebAudioBackEnd::WebAudioBackEnd(int frequency, int voices)
    : frequency_(frequency), endsAt_(static_cast<size_t>(std::max(1, voices)), 0.0) {
    open_ = EM_ASM_INT({
                const Context = globalThis.AudioContext || globalThis.webkitAudioContext;
                if (!Context)
                    return 0;
                // (No commas outside brackets: the C preprocessor would split the macro there.)
                const audio = {};
                audio.buffers = [];
                audio.voices = [];
                // Made at the first touch or sound, not while the game starts: a new context
                // costs the page tens of milliseconds.
                audio.open = function() {
                    // A refusal is remembered, so a failing constructor is tried and warned about
                    // once rather than at every sound.
                    if (!audio.context && !audio.refused) {
                        try {
                            audio.context = new Context();
                        } catch (error) {
                            audio.refused = true;
                            console.warn('sumcross: no sound: ' + error.message);
                        }
                    }
                    return audio.context;
                };
                Module.sumcrossAudio = audio;
                return 1;
            }) != 0;
    if (open_) {
        LogInfo("Audio: Web Audio, " + std::to_string(frequency_) + " Hz clips");
    } else {
        LogWarning("No Web Audio in this browser; the game goes on silently");
    }
}

WebAudioBackEnd::~WebAudioBackEnd() {
    if (open_) {
        EM_ASM({
            const audio = Module.sumcrossAudio;
            audio.voices.forEach(function(voice) {
                // Slots of sounds that have ended hold null.
                if (voice)
                    voice.source.stop();
            });
            if (audio.context)
                audio.context.close();
            Module.sumcrossAudio = null;
        });
    }
}

int WebAudioBackEnd::BufferOf(const Samples& samples) {
    // Clips are matched by pointer, not content: two equal clips held by different owners get a
    // buffer each.
    const auto known = std::find(buffers_.begin(), buffers_.end(), samples);
    if (known != buffers_.end()) {
        return static_cast<int>(known - buffers_.begin());
    }
    // Both lists grow by one on every path, with null on the page's side when there is no context;
    // skipping that push would shift the index of every later clip.
    buffers_.push_back(samples);
    EM_ASM(
        {
            const audio = Module.sumcrossAudio;
            const context = audio.open();
            let buffer = null;
            if (context) {
                buffer = context.createBuffer(1, $1, $2);
                // $0 is a byte address and HEAPF32 counts 4-byte floats, so address 4096 becomes
                // index 1024. The samples are copied into the buffer here.
                buffer.copyToChannel(HEAPF32.subarray($0 >> 2, ($0 >> 2) + $1), 0);
            }
            audio.buffers.push(buffer);
        },
        samples->data(), static_cast<int>(samples->size()), frequency_);
    return static_cast<int>(buffers_.size()) - 1;
}

bool WebAudioBackEnd::Start(int voice, Samples samples, float gain) {
    if (!open_ || samples == nullptr || samples->empty() || voice < 0 ||
        voice >= static_cast<int>(endsAt_.size())) {
        return false;
    }
    const int buffer = BufferOf(samples);
    EM_ASM(
        {
            const audio = Module.sumcrossAudio;
            const old = audio.voices[$0];
            if (old)
                old.source.stop();
            const context = audio.open();
            if (!context || !audio.buffers[$1])
                return;
            const source = context.createBufferSource();
            source.buffer = audio.buffers[$1];
            const gain = context.createGain();
            gain.gain.value = $2;
            source.connect(gain).connect(context.destination);
            source.start();
            const voice = {};
            voice.source = source;
            voice.gain = gain;
            audio.voices[$0] = voice;
            source.onended = function() {
                // A stopped source reports its end later, when the slot may already hold the sound
                // that replaced it. The comparison keeps that late event from clearing the newer
                // voice.
                if (audio.voices[$0] == voice)
                    audio.voices[$0] = null;
            };
        },
        voice, buffer, gain);
    // The end is computed from the clip's length, not reported by the page: 22050 samples at 44100
    // Hz end 500 ms from now.
    const double seconds = static_cast<double>(samples->size()) / frequency_;
    endsAt_[voice] = emscripten_get_now() + seconds * 1000.0;
    return true;
}

void WebAudioBackEnd::SetGain(int voice, float gain) {
    // This also rejects voice numbers out of range and a page without audio, where the script
    // below would have no object to use.
    if (!Playing(voice)) {
        return;
    }
    EM_ASM(
        {
            const voice = Module.sumcrossAudio.voices[$0];
            if (voice)
                voice.gain.gain.value = $1;
        },
        voice, gain);
}

bool WebAudioBackEnd::Playing(int voice) const {
    return open_ && voice >= 0 && voice < static_cast<int>(endsAt_.size()) &&
           emscripten_get_now() < endsAt_[voice];
}

void WebAudioBackEnd::StopAll() {
    if (!open_) {
        return;
    }
    // An end time of 0 already lies in the past, so Playing turns false at once, without waiting
    // for the page's end events.
    std::fill(endsAt_.begin(), endsAt_.end(), 0.0);
    EM_ASM({
        const audio = Module.sumcrossAudio;
        audio.voices.forEach(function(voice) {
            if (voice)
                voice.source.stop();
        });
        audio.voices = [];
    });
}

}  // namespace platform

#endif  // __EMSCRIPTEN__
