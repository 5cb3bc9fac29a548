#pragma once
// Frame timing: delta times, the global time scale and the frame count.
//
// Engine state that lives for the whole run (it survives scene loads). Game time is scaled by
// the time scale: at 0 it stands still, and so do frame-task waits in seconds, delayed calls and
// physics. The engine advances it once at the start of every frame; nothing else writes it
// except SetTimeScale.

#include <cstdint>
#include <optional>

namespace platform {

class Time {
public:
    /// Seconds of game time since the previous frame (unscaled delta × time scale).
    static float DeltaTime() { return deltaTime_; }
    /// Real seconds since the previous frame, whatever the time scale.
    static float UnscaledDeltaTime() { return unscaledDeltaTime_; }
    /// Game seconds since the engine started.
    static double GameTime() { return gameTime_; }
    /// Real seconds since the engine started, as the frames passed them on (a window's frames
    /// last as long as they really took, sleeps included; headless frames a fixed 1/60 s).
    static double UnscaledTime() { return unscaledTime_; }
    /// Seconds since the engine started by the wall's (steady) clock, whatever the frames did.
    static double RealTime();
    /// Frames begun since the engine started; the first frame is 1.
    static std::uint64_t FrameCount() { return frameCount_; }

    static float TimeScale() { return timeScale_; }
    /// 0 stops game time, 1 is normal speed. Negative values are treated as 0.
    static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

    /// Length of one physics step in game seconds.
    static constexpr float FixedDeltaTime = 0.02f;

    /// Asks for another frame within `unscaledSeconds` of real time although nothing on screen
    /// may change before then (a countdown's next digit, a settle delay): an idle window
    /// otherwise sleeps until input or the next delayed call. Holds for the frame it is asked
    /// in; ask again each frame while it is needed.
    static void WakeWithin(double unscaledSeconds);
    /// The unscaled time by which this frame's callers asked for the next frame, if any.
    static std::optional<double> WakeAt() { return wakeAt_; }

    /// Called by the engine at the start of a frame.
    static void BeginFrame(float unscaledDelta);
    /// Puts every clock back to its start (tests and a fresh engine).
    static void Reset();

private:
    static inline float deltaTime_ = 0;
    static inline float unscaledDeltaTime_ = 0;
    static inline double gameTime_ = 0;
    static inline double unscaledTime_ = 0;
    static inline std::uint64_t frameCount_ = 0;
    static inline float timeScale_ = 1;
    static inline std::optional<double> wakeAt_;
};

}  // namespace platform
