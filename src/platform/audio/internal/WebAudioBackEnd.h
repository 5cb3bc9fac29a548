#pragma once
// Voices in a web page, through Web Audio (emscripten builds only): each clip becomes an
// AudioBuffer once, and each sound an AudioBufferSourceNode through its own GainNode, so the
// browser's audio thread plays them and nothing mixes on the page's main thread. The context
// starts suspended until a user gesture; the page resumes it (Module.sumcrossAudio.context).

#include <vector>

#include "platform/audio/internal/AudioBackEnd.h"

namespace platform {

class WebAudioBackEnd final : public AudioBackEnd {
public:
    WebAudioBackEnd(int frequency, int voices);
    ~WebAudioBackEnd() override;
    WebAudioBackEnd(const WebAudioBackEnd&) = delete;
    WebAudioBackEnd& operator=(const WebAudioBackEnd&) = delete;

    std::string Driver() const override { return open_ ? "webaudio" : ""; }
    bool Start(int voice, Samples samples, float gain) override;
    void SetGain(int voice, float gain) override;
    bool Playing(int voice) const override;
    void StopAll() override;
    void Update() override {}
    bool OutputOpen() const override { return open_; }

private:
    /// The page's buffer for `samples`, made on its first play.
    int BufferOf(const Samples& samples);

    int frequency_;
    bool open_ = false;
    // Kept alive as long as the page holds a buffer made from them, in buffer order.
    std::vector<Samples> buffers_;
    // When each voice's sound ends, in emscripten_get_now() milliseconds.
    std::vector<double> endsAt_;
};

}  // namespace platform
