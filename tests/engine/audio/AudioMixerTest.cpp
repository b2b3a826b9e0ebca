/*
 * Follows a level from a volume setting to the gain of a voice. Linear volumes become decibels,
 * exposed parameters write them to groups, and groups are found by parts of their path. The last
 * test plays a source on a running engine and reads the outcome from the headless back end,
 * stepping a frame first so that the back end has seen the change. Tests that use a mixer's groups
 * build a fresh one with MainMixer, so no level carries over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/EngineTest.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/HeadlessAudioBackend.h"

using namespace engine;

namespace {

// Master -> SFX -> Steps and Master -> Music, with the volumes the sound manager drives.
std::shared_ptr<AudioMixer> MainMixer() {
    auto mixer = AudioMixer::Create("Main");
    auto sfx = mixer->AddGroup("SFX");
    mixer->AddGroup("Steps", sfx);
    auto music = mixer->AddGroup("Music");
    mixer->ExposeParameter("MasterVolume", mixer->master());
    mixer->ExposeParameter("SFXVolume", sfx);
    mixer->ExposeParameter("MusicVolume", music);
    return mixer;
}

// The law is 20 * log10(linear), clamped to -80..20 dB: 0.5 gives -6.0206, while 100 would give 40
// and reads 20. Zero and negative input have no logarithm and go to the floor.
TEST(AudioMixer, DecibelLawAndItsOffValue) {
    struct Case {
        float linear;
        float decibels;
    };
    for (Case c : {Case{1, 0}, Case{0.5f, -6.0206f}, Case{0.0001f, -80}, Case{0, -80}, Case{0.00001f, -80},
                   Case{-1, -80}, Case{0.1f, -20}, Case{100, 20}}) {
        EXPECT_NEAR(AudioMixer::LinearToDecibels(c.linear), c.decibels, 1e-4) << c.linear;
    }
    EXPECT_NEAR(AudioMixer::DecibelsToLinear(-6.0206f), 0.5f, 1e-5);
    EXPECT_NEAR(AudioMixer::DecibelsToLinear(-20), 0.1f, 1e-6);
    EXPECT_EQ(AudioMixer::DecibelsToLinear(-80), 0.0f) << "the floor is silence, not 0.0001";
    EXPECT_EQ(AudioMixer::DecibelsToLinear(0), 1.0f);
}

TEST(AudioMixer, SetFloatAndGetFloatRoundTripWithinRange) {
    testsupport::LogCapture log;
    auto mixer = MainMixer();
    // Starts at a value no group can hold, so reading 0 proves that GetFloat wrote it.
    float value = 123;
    EXPECT_TRUE(mixer->GetFloat("SFXVolume", value));
    EXPECT_EQ(value, 0.0f) << "groups start at 0 dB";

    EXPECT_TRUE(mixer->SetFloat("SFXVolume", AudioMixer::LinearToDecibels(0.5f)));
    EXPECT_TRUE(mixer->GetFloat("SFXVolume", value));
    EXPECT_NEAR(value, -6.0206f, 1e-4);
    EXPECT_NEAR(mixer->FindGroup("SFX")->volume(), -6.0206f, 1e-4);
    float music = 1;
    EXPECT_TRUE(mixer->GetFloat("MusicVolume", music));
    EXPECT_EQ(music, 0.0f) << "parameters are independent";

    struct Case {
        float set;
        float read;
    };
    // Out-of-range levels are accepted and clamped, so SetFloat still returns true: -200 reads
    // back as -80 and 35 as 20.
    for (Case c : {Case{-200, -80}, Case{35, 20}, Case{-INFINITY, -80}, Case{-80, -80}}) {
        EXPECT_TRUE(mixer->SetFloat("MusicVolume", c.set));
        EXPECT_TRUE(mixer->GetFloat("MusicVolume", value));
        EXPECT_EQ(value, c.read) << c.set;
    }

    value = 7;
    EXPECT_FALSE(mixer->SetFloat("VoiceVolume", -3));
    EXPECT_TRUE(log.Has("AudioMixer \"Main\" has no exposed parameter \"VoiceVolume\"; nothing was changed"));
    EXPECT_FALSE(mixer->GetFloat("VoiceVolume", value));
    EXPECT_EQ(value, 7.0f);
    // NaN compares false with both limits, so a plain clamp could not place it; it is refused and
    // the earlier -6.0206 dB stays.
    EXPECT_FALSE(mixer->SetFloat("SFXVolume", NAN));
    EXPECT_TRUE(mixer->GetFloat("SFXVolume", value));
    EXPECT_NEAR(value, -6.0206f, 1e-4) << "a refused value changes nothing";
    // A parameter name stays with the group it was first given to, and a mixer does not expose a
    // group of another mixer; both calls are refused.
    EXPECT_FALSE(mixer->ExposeParameter("SFXVolume", mixer->FindGroup("Music")));
    EXPECT_FALSE(mixer->ExposeParameter("Other", AudioMixer::Create("StoryTime")->master()));
}

TEST(AudioMixer, FindMatchingGroupsBySubPath) {
    auto mixer = MainMixer();
    auto paths = [&](const std::string& subPath) {
        std::vector<std::string> found;
        for (auto& g : mixer->FindMatchingGroups(subPath)) found.push_back(g->path());
        return found;
    };
    using Paths = std::vector<std::string>;
    // A sub-path matches a run of whole names anywhere in a group's path, so "SFX" also brings in
    // the groups below it.
    EXPECT_EQ(paths("SFX"), (Paths{"Master/SFX", "Master/SFX/Steps"}));
    EXPECT_EQ(paths("Master"), (Paths{"Master", "Master/SFX", "Master/SFX/Steps", "Master/Music"}));
    EXPECT_EQ(paths("Master/Music"), (Paths{"Master/Music"}));
    EXPECT_EQ(paths("SFX/Steps"), (Paths{"Master/SFX/Steps"}));
    EXPECT_TRUE(paths("Steps/SFX").empty());
    EXPECT_TRUE(paths("SF").empty()) << "whole names only";
    EXPECT_EQ(paths("").size(), 4u);

    testsupport::LogCapture log;
    // Group names are unique in the whole mixer, not just among siblings, and a parent has to come
    // from the same mixer. Refused groups leave the count at 4.
    EXPECT_FALSE(mixer->AddGroup("SFX", mixer->FindGroup("Music")));
    EXPECT_FALSE(mixer->AddGroup("Echo", AudioMixer::Create("StoryTime")->master()));
    EXPECT_EQ(mixer->groups().size(), 4u);
}

class AudioMixerGainTest : public testsupport::EngineTest {};

TEST_F(AudioMixerGainTest, GainIsGroupChainTimesVolumeTimesMasterAndTheAdLeavesParametersAlone) {
    auto mixer = MainMixer();
    GameObject* speaker = GameObject::Create("Footsteps");
    auto* source = speaker->AddComponent<AudioSource>();
    source->SetClip(AudioClip::Create({.name = "Step", .length = 30}));
    source->SetOutputAudioMixerGroup(mixer->FindGroup("Steps"));
    source->SetVolume(0.5f);
    source->SetLoop(true);
    HeadlessAudioBackend& record = *engine->Module<AudioModule>().headless();

    mixer->SetFloat("MasterVolume", AudioMixer::LinearToDecibels(0.8f));
    mixer->SetFloat("SFXVolume", AudioMixer::LinearToDecibels(0.5f));
    mixer->SetFloat("MusicVolume", AudioMixer::LinearToDecibels(0.0001f));
    source->Play();
    StepFrames(1);
    // Master 0.8, SFX 0.5, Steps 1 and source volume 0.5 multiply to 0.2; Music sits at the floor
    // but is outside this chain.
    EXPECT_NEAR(record.voices().at(0).gain, 0.8f * 0.5f * 0.5f, 1e-5);
    auto changes = record.EventsOf(AudioEventKind::Parameter);
    // One event per SetFloat, in call order, which makes index 1 the SFX change.
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[1].mixer, "Main");
    EXPECT_EQ(changes[1].parameter, "SFXVolume");
    EXPECT_NEAR(changes[1].decibels, -6.0206f, 1e-4);

    // The ads facade writes the master volume every frame: 0 during an ad, 1 after it.
    float before[3];
    const char* names[3] = {"MasterVolume", "SFXVolume", "MusicVolume"};
    for (int i = 0; i < 3; ++i) mixer->GetFloat(names[i], before[i]);
    for (int frame = 0; frame < 5; ++frame) {
        AudioListener::SetVolume(0);
        StepFrames(1);
    }
    EXPECT_EQ(record.voices().at(0).gain, 0.0f);
    EXPECT_EQ(source->gain(), 0.0f);
    EXPECT_TRUE(source->isPlaying()) << "an ad silences, it does not stop";
    for (int i = 0; i < 3; ++i) {
        float now = 0;
        mixer->GetFloat(names[i], now);
        EXPECT_EQ(now, before[i]) << names[i];
    }
    EXPECT_EQ(record.EventsOf(AudioEventKind::Parameter).size(), 3u) << "the master volume is no mixer parameter";
    AudioListener::SetVolume(1);
    StepFrames(1);
    EXPECT_NEAR(record.voices().at(0).gain, 0.2f, 1e-5);

    // A group at the floor silences everything below it; the chain multiplies up to Master.
    mixer->SetFloat("SFXVolume", AudioMixer::LinearToDecibels(0.0001f));
    StepFrames(1);
    // 0.0001 becomes -80 dB, which converts to exactly 0, so Steps falls silent although its own
    // level is still 0 dB.
    EXPECT_EQ(record.voices().at(0).gain, 0.0f);
    source->SetOutputAudioMixerGroup(mixer->FindGroup("Music"));
    // Music was put at the floor before playback began; gain() shows the new route without a frame
    // in between.
    EXPECT_EQ(source->gain(), 0.0f);
    source->SetOutputAudioMixerGroup(nullptr);
    // Without a group Master's 0.8 drops out too, leaving the source volume 0.5 times the listener
    // volume 1.
    EXPECT_FLOAT_EQ(source->gain(), 0.5f) << "no group: straight to the listener";
}

}  // namespace
