#pragma once
// Where AudioDevice's voices are heard. AudioDevice keeps the clips, the voices' groups and
// volumes; a back end only starts, re-gains and stops mono clips on numbered voices, and may
// hold its output open only while something plays. SdlAudioBackEnd is the desktop's (a mixer
// fed from SDL's audio thread); a browser may play clips its own way.

#include <memory>
#include <string>
#include <vector>

namespace platform {

class AudioBackEnd {
public:
    using Samples = std::shared_ptr<const std::vector<float>>;
    virtual ~AudioBackEnd() = default;

    /// The driver that plays (for the log and tests; empty before the first sound).
    virtual std::string Driver() const = 0;
    /// Starts mono `samples` at the device's rate on `voice` at `gain` (0..1), replacing what
    /// it played; the output opens first if it is closed. False when nothing can play.
    virtual bool Start(int voice, Samples samples, float gain) = 0;
    virtual void SetGain(int voice, float gain) = 0;
    virtual bool Playing(int voice) const = 0;
    virtual void StopAll() = 0;
    /// On the main thread once a frame: closes the output once the last sound has been heard.
    virtual void Update() = 0;
    /// Whether the output is open now (tests; a closed one costs no wake-ups).
    virtual bool OutputOpen() const = 0;
};

}  // namespace platform
