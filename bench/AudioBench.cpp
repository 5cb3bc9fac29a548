// How late a sound is when the device was closed at rest: the time Play takes to open the
// device and start the clip, plus one block that the clip's first samples wait in. Measured
// with SDL's dummy driver (a machine without sound hardware); a real driver's open is slower.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <chrono>
#include <thread>

#include "platform/audio/internal/AudioDevice.h"
#include "platform/audio/internal/SdlAudioBackEnd.h"

namespace {

void BM_FirstSoundAfterRest(benchmark::State& state) {
    auto audio = platform::AudioDevice::Open({.headless = true});
    const platform::AudioClip* tick = audio->Find("button");
    FrameSamples samples;
    for (auto _ : state) {
        // At rest: the last sound has been heard and the device is closed.
        while (audio->OutputOpen()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            audio->Update();
        }
        const FrameSamples::Mark start = FrameSamples::Now();
        benchmark::DoNotOptimize(audio->Play(*tick));
        samples.Add(start, true);
    }
    samples.Report(state);
    state.counters["block_ms"] =
        1e3 * platform::SdlAudioFormat{}.blockFrames / platform::SdlAudioFormat{}.frequency;
}

}  // namespace

BENCHMARK(BM_FirstSoundAfterRest)->Iterations(40)->Unit(benchmark::kMillisecond);
