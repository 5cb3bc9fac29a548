#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/internal/AudioDevice.h"
#include "platform/audio/internal/ClipSynth.h"

namespace {

using platform::AudioDevice;
using platform::AudioMixer;

TEST(AudioMixer, DecibelsToGain) {
    struct Case {
        float db;
        float gain;
    };
    const Case cases[] = {{0.0f, 1.0f},   {-6.0f, 0.501f}, {-20.0f, 0.1f}, {-40.0f, 0.01f},
                          {-80.0f, 0.0f}, {-120.0f, 0.0f}, {NAN, 0.0f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(AudioMixer::DbToGain(c.db), c.gain, 1e-3f) << c.db;
    }
    EXPECT_GT(AudioMixer::DbToGain(-79.9f), 0.0f);
}

TEST(AudioMixer, ExposedParametersSetTheirGroupOnly) {
    AudioMixer mixer;
    mixer.AddGroup("Effects", "EffectsVolume");
    int changes = 0;
    mixer.SetOnChange([&] { ++changes; });
    EXPECT_TRUE(mixer.SetFloat("MasterVolume", -80.0f));
    EXPECT_FLOAT_EQ(mixer.GroupGain("Master"), 0.0f);
    EXPECT_FLOAT_EQ(mixer.GroupGain("Effects"), 1.0f);
    float db = 1.0f;
    ASSERT_TRUE(mixer.GetFloat("MasterVolume", db));
    EXPECT_FLOAT_EQ(db, -80.0f);
    EXPECT_FALSE(mixer.SetFloat("NoSuchVolume", 0.0f));
    EXPECT_FALSE(mixer.GetFloat("NoSuchVolume", db));
    EXPECT_EQ(changes, 1);
}

TEST(ClipSynth, ClipsAreShortBoundedAndEndQuietly) {
    const int rate = 48000;
    for (const auto& clip :
         {platform::ClipSynth::WinJingle(rate), platform::ClipSynth::PickUpClick(rate),
          platform::ClipSynth::DropClick(rate), platform::ClipSynth::ButtonTick(rate)}) {
        ASSERT_FALSE(clip.empty());
        EXPECT_LT(clip.size(), static_cast<size_t>(rate));  // under a second
        float peak = 0.0f;
        for (float s : clip) {
            peak = std::max(peak, std::abs(s));
        }
        EXPECT_GT(peak, 0.05f);
        EXPECT_LE(peak, 1.0f);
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
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
            had_ = true;
        }
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (had_) {
            setenv(name_, old_.c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST(AudioDevice, FallsBackToTheDummyDriverAndPlaysThroughTheMixer) {
    // A driver that does not exist fails like a machine without a sound device.
    ScopedEnv env("SDL_AUDIODRIVER", "no-such-driver");
    auto audio = AudioDevice::Open();
    ASSERT_TRUE(audio);
    ASSERT_FALSE(audio->silent());
    EXPECT_EQ(audio->driver(), "dummy");
    for (const char* name : {"win", "pickUp", "drop", "button", "wrong"}) {
        const platform::AudioClip* clip = audio->Find(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_TRUE(clip->playable()) << name;
    }
    const int channel = audio->Play(*audio->Find("win"), 0.5f);
    ASSERT_GE(channel, 0);
    EXPECT_NEAR(audio->ChannelVolume(channel), 0.5f, 0.01f);
    // A parameter change reaches the sound already playing.
    ASSERT_TRUE(audio->mixer().SetFloat("MasterVolume", -6.0f));
    EXPECT_NEAR(audio->ChannelVolume(channel), 0.25f, 0.01f);
    audio->mixer().SetFloat("MasterVolume", -80.0f);
    EXPECT_EQ(audio->ChannelVolume(channel), 0.0f);
    EXPECT_EQ(audio->Find("nothing"), nullptr);
}

TEST(AudioDevice, HeadlessOpensDummyAndManyPlaysNeverFail) {
    platform::AudioDeviceDef def;
    def.headless = true;
    def.channels = 4;
    auto audio = AudioDevice::Open(def);
    ASSERT_TRUE(audio);
    EXPECT_EQ(audio->driver(), "dummy");
    const platform::AudioClip* click = audio->Find("pickUp");
    ASSERT_NE(click, nullptr);
    // More plays than channels: the extra ones are dropped, nothing breaks.
    for (int i = 0; i < 10; ++i) {
        audio->Play(*click);
    }
    auto own = audio->CreateClip(platform::ClipSynth::ButtonTick(audio->sampleRate()));
    EXPECT_TRUE(own->playable());
    EXPECT_NEAR(own->seconds(), 0.02f, 0.002f);
    audio->StopAll();
    EXPECT_GE(audio->Play(*own), 0);
}

}  // namespace
