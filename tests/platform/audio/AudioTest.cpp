/*
 * Checks the sound path from the bottom up: decibels and group gains, synthesised clips, the
 * summing of voices into stereo blocks, and last the device that plays clips through them. The
 * first tests work on plain numbers and buffers and need no audio output. The device tests end up
 * on SDL's dummy driver, either by asking for headless or by naming a driver that does not exist.
 * A clip is found or created first, then played, and the channel number that Play returns serves
 * later volume queries. Closing the output takes real time, so those tests poll with short sleeps.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/internal/AudioDevice.h"
#include "platform/audio/internal/ClipSynth.h"
#include "platform/audio/internal/VoiceMixer.h"

namespace {

using platform::AudioDevice;
using platform::AudioMixer;

TEST(AudioMixer, DecibelsToGain) {
    struct Case {
        float db;
        float gain;
    };
    // Gain is 10^(dB/20): -6 gives 10^-0.3 = 0.501 and -20 gives 0.1. NaN must become silence, or
    // it would spread into each sample it is multiplied with.
    const Case cases[] = {{0.0f, 1.0f},   {-6.0f, 0.501f}, {-20.0f, 0.1f}, {-40.0f, 0.01f},
                          {-80.0f, 0.0f}, {-120.0f, 0.0f}, {NAN, 0.0f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(AudioMixer::DbToGain(c.db), c.gain, 1e-3f) << c.db;
    }
    // Here the gain is about 0.0001, less than the table's tolerance of 0.001, so only a strict
    // comparison shows that silence starts at -80 and not above it.
    EXPECT_GT(AudioMixer::DbToGain(-79.9f), 0.0f);
}

TEST(AudioMixer, ExposedParametersSetTheirGroupOnly) {
    AudioMixer mixer;
    mixer.AddGroup("Effects", "EffectsVolume");
    int changes = 0;
    mixer.SetOnChange([&] { ++changes; });
    EXPECT_TRUE(mixer.SetFloat("MasterVolume", -80.0f));
    EXPECT_FLOAT_EQ(mixer.GroupGain("Master"), 0.0f);
    // GroupGain is the group's own gain: Effects stays at 1 although Master, set to -80, is
    // silent.
    EXPECT_FLOAT_EQ(mixer.GroupGain("Effects"), 1.0f);
    float db = 1.0f;
    ASSERT_TRUE(mixer.GetFloat("MasterVolume", db));
    EXPECT_FLOAT_EQ(db, -80.0f);
    EXPECT_FALSE(mixer.SetFloat("NoSuchVolume", 0.0f));
    EXPECT_FALSE(mixer.GetFloat("NoSuchVolume", db));
    // Only the one successful SetFloat notifies; the rejected name and the reads do not.
    EXPECT_EQ(changes, 1);
}

TEST(ClipSynth, ClipsAreShortBoundedAndEndQuietly) {
    const int rate = 48000;
    for (const auto& clip :
         {platform::ClipSynth::WinJingle(rate), platform::ClipSynth::PickUpClick(rate),
          platform::ClipSynth::DropClick(rate), platform::ClipSynth::ButtonTick(rate)}) {
        // Has to be an ASSERT, because back() below is undefined on an empty clip.
        ASSERT_FALSE(clip.empty());
        EXPECT_LT(clip.size(), static_cast<size_t>(rate));  // under a second
        float peak = 0.0f;
        for (float s : clip) {
            peak = std::max(peak, std::abs(s));
        }
        EXPECT_GT(peak, 0.05f);
        EXPECT_LE(peak, 1.0f);
        // A clip that stopped far from zero would end in an audible click.
        EXPECT_LT(std::abs(clip.back()), 0.01f);
    }
    // The drop is softer than the pick-up.
    auto peakOf = [](const std::vector<float>& v) {
        float p = 0;
        for (float s : v)
            p = std::max(p, std::abs(s));
        return p;
    };
    EXPECT_LT(peakOf(platform::ClipSynth::DropClick(rate)),
              peakOf(platform::ClipSynth::PickUpClick(rate)));
}

// Restores an environment variable when the test ends.
class ScopedEnv {
public:
    // Keeps the name as a pointer, so the text must outlive the guard, as a string literal does.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            // Copied before setenv, which may overwrite or free the text that getenv points to.
            old_ = old;
            had_ = true;
        }
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (had_) {
            setenv(name_, old_.c_str(), 1);
        } else {
            // A variable that was not set before is removed, not left behind as an empty one.
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::string old_;
    // Tells a variable that was unset from one that was set to an empty text.
    bool had_ = false;
};

TEST(VoiceMixer, SumsVoicesAtTheirGainClampsAndEndsEachAtItsLastSample) {
    platform::VoiceMixer mixer(2);
    auto ramp = std::make_shared<const std::vector<float>>(std::vector<float>{0.1f, 0.2f, 0.3f});
    auto loud = std::make_shared<const std::vector<float>>(std::vector<float>(5, 0.9f));
    mixer.Start(0, ramp, 1.0f);
    mixer.Start(1, loud, 0.5f);
    mixer.Start(7, loud, 1.0f);  // no such voice: ignored
    // Four stereo frames, left and right interleaved, so frame i starts at index 2 * i.
    std::vector<float> out(2 * 4);
    mixer.Mix(out);
    // Frame 0 is 0.1 * 1.0 + 0.9 * 0.5 = 0.55. By frame 3 the three-sample ramp is over and only
    // 0.45 of the loud voice remains.
    const float expected[] = {0.55f, 0.65f, 0.75f, 0.45f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(out[2 * i], expected[i], 1e-6f) << i;
        EXPECT_EQ(out[2 * i], out[2 * i + 1]) << "mono on both sides";
    }
    EXPECT_FALSE(mixer.Playing(0)) << "the ramp ended inside the block";
    EXPECT_TRUE(mixer.Playing(1));
    // One of the five loud samples is left: 0.9 * 2.0 = 1.8 is clamped to 1.0, and the frames
    // after it are silent.
    mixer.SetGain(1, 2.0f);
    mixer.Mix(out);
    EXPECT_FLOAT_EQ(out[0], 1.0f) << "clamped";
    EXPECT_FLOAT_EQ(out[2], 0.0f) << "silence after the last sample";
    EXPECT_FALSE(mixer.AnyPlaying());
    mixer.Start(0, ramp, 1.0f);
    mixer.StopAll();
    mixer.Mix(out);
    // The buffer still held 1.0 from the last block, so zeros show that Mix overwrites the whole
    // block even with no voice playing.
    EXPECT_EQ(out, std::vector<float>(8, 0.0f));
}

// Waits (a few blocks of the dummy driver) until `done` holds, calling Update as a host does.
template <class Done>
bool UpdateUntil(AudioDevice& audio, Done done) {
    // Gives up after 400 sleeps of 5 ms, about two seconds, so a device that does not close fails
    // the test instead of hanging it.
    for (int i = 0; i < 400 && !done(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        audio.Update();
    }
    // Asked once more, so that a timeout is told from success.
    return done();
}

TEST(AudioDevice, OpensAtTheFirstSoundClosesAfterTheLastAndOpensAgainForTheNext) {
    platform::AudioDeviceDef def;
    def.headless = true;
    auto audio = AudioDevice::Open(def);
    ASSERT_TRUE(audio);
    EXPECT_FALSE(audio->OutputOpen()) << "nothing plays yet: no device, no audio thread";
    EXPECT_EQ(audio->driver(), "");
    const platform::AudioClip* tick = audio->Find("button");
    ASSERT_NE(tick, nullptr);
    const int voice = audio->Play(*tick);
    // A negative number would mean that no voice took the clip.
    ASSERT_GE(voice, 0);
    EXPECT_TRUE(audio->OutputOpen());
    EXPECT_EQ(audio->driver(), "dummy");
    EXPECT_TRUE(UpdateUntil(*audio, [&] { return !audio->OutputOpen(); }))
        << "the device closes once the tick and its tail have been handed over";
    // The number of a voice that has ended reads as volume zero.
    EXPECT_EQ(audio->ChannelVolume(voice), 0.0f);
    // The next sound opens it again and is not lost.
    const int again = audio->Play(*audio->Find("win"), 0.5f);
    ASSERT_GE(again, 0);
    EXPECT_TRUE(audio->OutputOpen());
    EXPECT_NEAR(audio->ChannelVolume(again), 0.5f, 0.01f);
    audio->Update();
    EXPECT_TRUE(audio->OutputOpen()) << "the jingle still plays";
    audio->StopAll();
    EXPECT_TRUE(UpdateUntil(*audio, [&] { return !audio->OutputOpen(); }));
}

TEST(AudioDevice, FallsBackToTheDummyDriverAndPlaysThroughTheMixer) {
    // A driver that does not exist fails like a machine without a sound device.
    ScopedEnv env("SDL_AUDIODRIVER", "no-such-driver");
    // Declared after env, so the device is destroyed before the variable gets its old value back.
    auto audio = AudioDevice::Open();
    ASSERT_TRUE(audio);
    ASSERT_FALSE(audio->silent());
    for (const char* name : {"win", "pickUp", "drop", "button", "wrong"}) {
        const platform::AudioClip* clip = audio->Find(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_TRUE(clip->playable()) << name;
    }
    const int channel = audio->Play(*audio->Find("win"), 0.5f);
    ASSERT_GE(channel, 0);
    EXPECT_EQ(audio->driver(), "dummy");
    EXPECT_NEAR(audio->ChannelVolume(channel), 0.5f, 0.01f);
    // A parameter change reaches the sound already playing.
    ASSERT_TRUE(audio->mixer().SetFloat("MasterVolume", -6.0f));
    // The play volume times the master gain: 0.5 * 0.501 is about 0.25.
    EXPECT_NEAR(audio->ChannelVolume(channel), 0.25f, 0.01f);
    audio->mixer().SetFloat("MasterVolume", -80.0f);
    // Exactly zero, since -80 dB counts as silence and not as a very small gain.
    EXPECT_EQ(audio->ChannelVolume(channel), 0.0f);
    EXPECT_EQ(audio->Find("nothing"), nullptr);
}

TEST(AudioDevice, HeadlessManyPlaysNeverFailAndAClipMayGoWhilePlaying) {
    platform::AudioDeviceDef def;
    def.headless = true;
    def.channels = 4;
    auto audio = AudioDevice::Open(def);
    ASSERT_TRUE(audio);
    const platform::AudioClip* win = audio->Find("win");
    ASSERT_NE(win, nullptr);
    // More plays than voices: the extra ones are dropped, nothing breaks.
    int played = 0;
    for (int i = 0; i < 10; ++i) {
        // Ten plays in quick succession: the first four take the four voices, the other six get a
        // negative number.
        played += audio->Play(*win) >= 0 ? 1 : 0;
    }
    EXPECT_EQ(played, 4);
    // Frees the four voices, without which the next Play would find none.
    audio->StopAll();
    auto own = audio->CreateClip(platform::ClipSynth::WinJingle(audio->sampleRate()));
    EXPECT_TRUE(own->playable());
    EXPECT_GE(audio->Play(*own), 0);
    own.reset();  // the voice keeps its samples until it ends
    // Gives the audio thread time to read the samples after their owner is gone.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    audio->Update();
    auto tick = audio->CreateClip(platform::ClipSynth::ButtonTick(audio->sampleRate()));
    EXPECT_NEAR(tick->seconds(), 0.02f, 0.002f);
}

}  // namespace
