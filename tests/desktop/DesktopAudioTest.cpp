/*
 * Checks the made-up sounds and the mixer that plays them, without opening a sound device except
 * in the last test, where opening must fail. Clips are generated from a name, a length and a
 * sample rate, first as floats and then as 16-bit samples. The mixer tests start voices by number,
 * call Mix by hand and measure the buffer, so time passes only as frames are asked for.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include <cmath>

#include "desktop/DesktopAudio.h"
#include "desktop/SynthesizedClip.h"
#include "engine/audio/AudioClip.h"
#include "tests/support/LogCapture.h"

namespace {

using desktop::SynthesizedClip;

constexpr int kRate = 44100;

// Gives the largest distance from zero, so negative swings count too; an empty buffer gives 0.
float Peak(const std::vector<float>& samples) {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

TEST(SynthesizedClip, EveryClipIsSoftOfItsLengthAndItsOwn) {
    struct Case {
        const char* name;
        float seconds;
        float peak;
    };
    const Case cases[] = {{"ButtonClick", 0.2f, SynthesizedClip::kEffectPeak},
                          {"StarCollect", 0.6f, SynthesizedClip::kEffectPeak},
                          {"TransitionStart", 0.9f, SynthesizedClip::kEffectPeak},
                          {"LoaderIntro", 2.6f, SynthesizedClip::kEffectPeak},
                          {"IntroSoundtrackIntro", 3.8f, SynthesizedClip::kMusicPeak},
                          {"IntroSoundtrackLoop", 12.0f, SynthesizedClip::kMusicPeak}};
    std::vector<std::vector<float>> made;
    for (const Case& c : cases) {
        auto samples = SynthesizedClip::Make(c.name, c.seconds, kRate);
        // A clip has one channel, so 0.2 seconds at 44100 is 8820 samples.
        EXPECT_EQ(samples.size(), static_cast<size_t>(c.seconds * kRate)) << c.name;
        for (float s : samples) ASSERT_TRUE(std::isfinite(s)) << c.name;
        EXPECT_NEAR(Peak(samples), c.peak, 0.01f) << c.name;
        EXPECT_LT(std::fabs(samples.back()), 0.001f) << c.name << " ends with a click";
        // The same name and length must give identical samples, since the mixer may drop a clip
        // and make it again later.
        EXPECT_EQ(samples, SynthesizedClip::Make(c.name, c.seconds, kRate)) << c.name << " is not the same twice";
        made.push_back(std::move(samples));
    }
    EXPECT_LT(SynthesizedClip::kMusicPeak, SynthesizedClip::kEffectPeak);
    // Below half of full scale, two effects at their peaks together still stay under 1.
    EXPECT_LT(SynthesizedClip::kEffectPeak, 0.5f);
    // Two short effects of one length still sound different.
    EXPECT_NE(SynthesizedClip::Make("WindowOpen", 0.4f, kRate), SynthesizedClip::Make("WindowClose", 0.4f, kRate));
    EXPECT_TRUE(SynthesizedClip::Make("Nothing", 0, kRate).empty());
}

TEST(SynthesizedClip, SixteenBitSoundsAreTheFloatOnesRounded) {
    // Music is made in parts; the parts join into the very sound made whole.
    for (const char* name : {"IntroSoundtrackLoop", "ButtonClick", "StoryTransitionWhoosh"}) {
        const float seconds = std::string(name) == "IntroSoundtrackLoop" ? 7.5f : 0.6f;
        const std::vector<float> whole = SynthesizedClip::Make(name, seconds, kRate);
        std::vector<std::int16_t> rounded(whole.size());
        // The comparison is exact, so a single sample that differs where two parts meet fails the
        // test.
        std::transform(whole.begin(), whole.end(), rounded.begin(), desktop::ToSample16);
        EXPECT_EQ(SynthesizedClip::Make16(name, seconds, kRate), rounded) << name;
    }
}

TEST(DesktopAudio, VoicesPlayWithTheirGainPitchAndLoop) {
    desktop::DesktopAudio audio(kRate);
    auto clip = engine::AudioClip::Create({"ButtonClick", 0.2f});
    ASSERT_TRUE(clip);
    const int clipFrames = static_cast<int>(0.2f * kRate);
    // Mix writes two channels, so the buffer needs two floats per frame: 17640 for 8820 frames.
    std::vector<float> out(2 * clipFrames);

    // The values after the clip are gain, pitch and loop.
    audio.StartVoice({1, clip, 1.0f, 1.0f, false, 0});
    audio.Mix(out.data(), clipFrames);
    float full = Peak(out);
    EXPECT_GT(full, 0.2f);
    EXPECT_LT(full, 0.35f);
    audio.StopVoice(1, 0);
    EXPECT_EQ(audio.activeVoices(), 0);

    // Half the gain, twice the speed: half as loud, and over in half the time.
    audio.StartVoice({2, clip, 0.5f, 2.0f, false, 0});
    audio.Mix(out.data(), clipFrames / 2);
    // At double speed the 8820 samples last 4410 frames, which fill the first 8820 floats of the
    // buffer; only those are measured.
    EXPECT_NEAR(Peak(std::vector<float>(out.begin(), out.begin() + clipFrames)), full * 0.5f, full * 0.1f);
    audio.Mix(out.data(), clipFrames / 2);
    // The buffer still held sound from the call before, so this also shows that Mix overwrites it
    // with silence when no voice has anything left.
    EXPECT_EQ(Peak(std::vector<float>(out.begin(), out.begin() + clipFrames)), 0.0f);

    // A loop keeps sounding past its end; a paused application hears nothing.
    audio.StartVoice({3, clip, 1.0f, 1.0f, true, 0});
    audio.Mix(out.data(), clipFrames);
    // The first call used up the whole clip, so sound in this one can only come from starting
    // over.
    audio.Mix(out.data(), clipFrames / 4);
    EXPECT_GT(Peak(std::vector<float>(out.begin(), out.begin() + clipFrames / 2)), 0.1f);
    audio.PauseAll(true, 0);
    audio.Mix(out.data(), 512);
    EXPECT_EQ(Peak(std::vector<float>(out.begin(), out.begin() + 1024)), 0.0f);
    // Resumed before the gain drops to zero, so the silence that follows is due to the gain and
    // not to the pause.
    audio.PauseAll(false, 0);
    audio.SetVoiceGain(3, 0, 0);
    audio.Mix(out.data(), 512);
    EXPECT_EQ(Peak(std::vector<float>(out.begin(), out.begin() + 1024)), 0.0f);
}

TEST(DesktopAudio, AClipIsMadeWhenFirstPlayedAndALongOneGoesWithItsLastVoice) {
    desktop::DesktopAudio audio(kRate);
    auto click = engine::AudioClip::Create({"ButtonClick", 0.2f});
    auto music = engine::AudioClip::Create({"HouseMusic", 10.0f});
    ASSERT_TRUE(click && music);
    EXPECT_EQ(audio.heldSampleBytes(), 0u) << "nothing is made before it plays";
    // Two bytes a sample in one channel: 17640 bytes for the click and 882000 for the music.
    const std::size_t clickBytes = static_cast<std::size_t>(0.2f * kRate) * sizeof(std::int16_t);
    const std::size_t musicBytes = static_cast<std::size_t>(10.0f * kRate) * sizeof(std::int16_t);
    audio.StartVoice({1, click, 1.0f, 1.0f, false, 0});
    audio.StartVoice({2, music, 1.0f, 1.0f, true, 0});
    // A second voice on the same clip must share its samples; a copy would add another 882000
    // bytes to the count below.
    audio.StartVoice({3, music, 1.0f, 1.0f, true, 0});
    EXPECT_EQ(audio.heldSampleBytes(), clickBytes + musicBytes) << "one made-up sound, in 16 bits, per clip";
    audio.StopVoice(1, 0);
    audio.StopVoice(2, 0);
    EXPECT_EQ(audio.heldSampleBytes(), clickBytes + musicBytes) << "the music still plays on voice 3";
    audio.StopVoice(3, 0);
    EXPECT_EQ(audio.heldSampleBytes(), clickBytes) << "a short sound stays for the next play; the music goes";
    // Made again, the same sound.
    std::vector<float> first(2 * 4096), again(2 * 4096);
    audio.StartVoice({4, music, 1.0f, 1.0f, false, 0});
    audio.Mix(first.data(), 4096);
    // Voice 4 was the music's only voice, so stopping it lets the samples go and voice 5 has to
    // make them anew. Both voices start at the beginning, which makes the two buffers comparable.
    audio.StopVoice(4, 0);
    audio.StartVoice({5, music, 1.0f, 1.0f, false, 0});
    audio.Mix(again.data(), 4096);
    EXPECT_EQ(first, again);
    EXPECT_GT(Peak(first), 0.05f);
}

TEST(DesktopAudio, WithoutASoundDeviceItSaysSoOnceAndGivesNone) {
    // SDL takes its audio driver from this variable, so an unknown name makes opening fail even on
    // a machine with sound.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // The capture starts before Open so that the message written there is counted.
    testsupport::LogCapture log;
    EXPECT_EQ(desktop::DesktopAudio::Open(), nullptr);
    EXPECT_EQ(log.CountContaining("no sound device"), 1) << log.Dump();
    // Removed again so that later tests in the same process do not inherit the unusable driver.
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
