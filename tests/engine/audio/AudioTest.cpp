/*
 * Plays clips on an engine whose time moves by stepped frames, then compares the source's own
 * state with the events and voices the headless back end recorded. Source puts a clip on a new
 * game object, Steps advances in quarter seconds and Record gives the log to check, so most
 * expected times are plain frame counts. Looped cases destroy their sources, so a voice of one is
 * not counted in the next. The manifest tests feed JSON text or the game's own file to
 * SoundManifest and check which clips and mixers come out and which errors are logged.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/EngineTest.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/core/Resources.h"
#include "engine/audio/SoundManifest.h"

using namespace engine;

namespace {

class AudioSourceTest : public testsupport::EngineTest {
protected:
    // Binary-exact frames keep the expected times exact.
    static constexpr float kStep = 0.25f;

    std::shared_ptr<AudioClip> Clip(const std::string& name, float length) {
        return AudioClip::Create({.name = name, .length = length});
    }
    AudioSource* Source(std::shared_ptr<AudioClip> clip, Vec3 position = {}) {
        GameObject* speaker = GameObject::Create("Speaker");
        speaker->transform()->SetPosition(position);
        auto* source = speaker->AddComponent<AudioSource>();
        source->SetClip(std::move(clip));
        return source;
    }
    HeadlessAudioBackend& Record() { return *engine->Module<AudioModule>().headless(); }
    void Steps(int frames) { StepFrames(frames, kStep); }
};

TEST_F(AudioSourceTest, NonLoopingClipStopsByItselfAfterLengthOverPitch) {
    struct Case {
        float pitch;
        int framesPlaying;  // of kStep each; the next frame ends it
        double end;
    };
    // A pass lasts length / pitch: the 1 s clip ends after 1.0 s at pitch 1 (4 frames), 0.5 s at
    // pitch 2 (2 frames) and 2.0 s at pitch 0.5 (8 frames). framesPlaying is one less.
    for (Case c : {Case{1, 3, 1.0}, Case{2, 1, 0.5}, Case{0.5f, 7, 2.0}}) {
        SCOPED_TRACE("pitch " + std::to_string(c.pitch));
        Steps(1);
        double start = engine->Module<AudioModule>().time();
        AudioSource* source = Source(Clip("Chime", 1.0f));
        source->SetPitch(c.pitch);
        Record().ClearEvents();
        source->Play();
        Steps(c.framesPlaying);
        EXPECT_TRUE(source->isPlaying());
        // time() is the position in the clip, not elapsed time: one frame at pitch 2 gives 0.25 *
        // 2 = 0.5.
        EXPECT_FLOAT_EQ(source->time(), c.framesPlaying * kStep * c.pitch);
        Steps(1);
        EXPECT_FALSE(source->isPlaying());
        EXPECT_EQ(source->time(), 0.0f);
        auto starts = Record().EventsOf(AudioEventKind::Start, "Chime");
        auto stops = Record().EventsOf(AudioEventKind::Stop, "Chime");
        ASSERT_EQ(starts.size(), 1u);
        ASSERT_EQ(stops.size(), 1u);
        EXPECT_DOUBLE_EQ(starts[0].time, start);
        EXPECT_FLOAT_EQ(starts[0].pitch, c.pitch);
        EXPECT_DOUBLE_EQ(stops[0].time, start + c.end);
        EXPECT_TRUE(Record().VoicesOf("Chime").empty());
        engine->DestroyImmediate(source->gameObject());
    }
}

TEST_F(AudioSourceTest, LoopingClipWrapsUntilStopped) {
    AudioSource* source = Source(Clip("Tune", 1.0f));
    source->SetLoop(true);
    source->Play();
    Steps(10);
    EXPECT_TRUE(source->isPlaying());
    // Ten frames are 2.5 s, so the 1 s clip has wrapped twice and stands at 0.5 in its third pass.
    EXPECT_FLOAT_EQ(source->time(), 0.5f);
    EXPECT_TRUE(Record().EventsOf(AudioEventKind::Stop).empty());
    // Switching looping off lets it run to the end of the current pass.
    source->SetLoop(false);
    Steps(2);
    EXPECT_FALSE(source->isPlaying());
    auto stops = Record().EventsOf(AudioEventKind::Stop, "Tune");
    ASSERT_EQ(stops.size(), 1u);
    // The pass that began at 2.0 s is finished first, hence 3.0 and not 2.5, when looping was
    // switched off.
    EXPECT_DOUBLE_EQ(stops[0].time, 3.0);
    // Wraps are not logged one by one: the clip wrapped at 1.0 and 2.0 s, yet the only Loop event
    // matches the single switch of looping during playback.
    ASSERT_EQ(Record().EventsOf(AudioEventKind::Loop).size(), 1u);
}

TEST_F(AudioSourceTest, PlayDelayedStartsOnTimeAndKeepsLooping) {
    AudioSource* source = Source(Clip("IntroLoop", 1.0f));
    source->SetLoop(true);
    StepFrames(5, 0.1f);
    double now = engine->Module<AudioModule>().time();
    source->PlayDelayed(3.8f);
    // A source waiting for its delay already counts as playing, though its position stays 0.
    EXPECT_TRUE(source->isPlaying());
    StepFrames(37, 0.1f);
    EXPECT_TRUE(Record().EventsOf(AudioEventKind::Start).empty()) << "started before its delay";
    EXPECT_EQ(source->time(), 0.0f);
    // 37 frames reach 3.7 s, short of the 3.8 s delay. Two more reach 3.9 s, which leaves room for
    // the inexact sum of 0.1f steps. The start event must still carry the scheduled time.
    StepFrames(2, 0.1f);
    auto starts = Record().EventsOf(AudioEventKind::Start, "IntroLoop");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_NEAR(starts[0].time, now + 3.8, 1e-6);
    EXPECT_TRUE(starts[0].loop);
    StepSeconds(5, 0.1f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(Record().VoicesOf("IntroLoop").size(), 1u);

    // Stopping during the delay cancels the start.
    Record().ClearEvents();
    source->PlayDelayed(1);
    // A new PlayDelayed ends the current sound at once, so the Stop event is there before a frame
    // is stepped.
    EXPECT_EQ(Record().EventsOf(AudioEventKind::Stop).size(), 1u) << "the playing loop ends";
    source->Stop();
    StepSeconds(2, 0.1f);
    EXPECT_TRUE(Record().EventsOf(AudioEventKind::Start).empty());
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapEachOtherAndTheMainClip) {
    auto pop = Clip("Pop", 1.0f);
    AudioSource* source = Source(Clip("Music", 10.0f));
    source->SetVolume(0.8f);
    source->Play();
    // The scale multiplies the source volume: 0.8 * 0.5 = 0.4 here, and 0.8 for the second call,
    // whose scale defaults to 1.
    source->PlayOneShot(pop, 0.5f);
    Steps(2);
    source->PlayOneShot(pop);
    Steps(1);
    // At 0.75 s both pops still sound: they began at 0 and 0.5 s and last 1 s each, so they end at
    // 1.0 and 1.5.
    EXPECT_EQ(Record().VoicesOf("Pop").size(), 2u);
    ASSERT_EQ(Record().VoicesOf("Music").size(), 1u);
    auto starts = Record().EventsOf(AudioEventKind::Start, "Pop");
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_FLOAT_EQ(starts[0].gain, 0.4f);
    EXPECT_FLOAT_EQ(starts[1].gain, 0.8f);
    Steps(1);
    EXPECT_EQ(Record().VoicesOf("Pop").size(), 1u);
    Steps(2);
    EXPECT_TRUE(Record().VoicesOf("Pop").empty());
    auto stops = Record().EventsOf(AudioEventKind::Stop, "Pop");
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_DOUBLE_EQ(stops[0].time, 1.0);
    EXPECT_DOUBLE_EQ(stops[1].time, 1.5);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 1.5f) << "one-shots leave the main clip alone";

    source->PlayOneShot(pop);
    // Stop ends the one-shots along with the main clip, and the voices are gone without waiting
    // for a frame.
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(Record().voices().empty());
}

TEST_F(AudioSourceTest, RolloffAtADistanceScalesByTheSpatialBlend) {
    GameObject* camera = GameObject::Create("Main Camera");
    camera->AddComponent<AudioListener>();
    camera->transform()->SetPosition({0, 0, -10});
    struct Case {
        const char* name;
        AudioRolloffMode mode;
        float min, max, distance, blend, gain;
    };
    // The custom curve is the sound manager's: full up to 3, silent from 5.
    AnimationCurve curve{{5, 0, 0, 0}, {3, 1, 0, 0}};
    // Source and listener differ only in x. Linear gives (11 - 6) / (11 - 1) = 0.5. Logarithmic
    // gives min / distance, 2 / 8 = 0.25, and beyond max it uses max, 2 / 4 = 0.5. The custom
    // curve is read at the distance itself: 4 lies midway between its keys at 3 and 5. The blend
    // mixes in full gain, 1 - blend + blend * rolloff, so blend 0.5 with a silent curve leaves
    // 0.5.
    for (Case c : {
             Case{"linear half way", AudioRolloffMode::Linear, 1, 11, 6, 1, 0.5f},
             Case{"logarithmic", AudioRolloffMode::Logarithmic, 2, 50, 8, 1, 0.25f},
             Case{"logarithmic holds beyond max", AudioRolloffMode::Logarithmic, 2, 4, 8, 1, 0.5f},
             Case{"custom inside", AudioRolloffMode::Custom, 1, 5, 2, 1, 1},
             Case{"custom middle", AudioRolloffMode::Custom, 1, 5, 4, 1, 0.5f},
             Case{"custom beyond", AudioRolloffMode::Custom, 1, 5, 9, 1, 0},
             Case{"custom half blend", AudioRolloffMode::Custom, 1, 5, 9, 0.5f, 0.5f},
             Case{"flat ignores distance", AudioRolloffMode::Custom, 1, 5, 9, 0, 1},
         }) {
        SCOPED_TRACE(c.name);
        AudioSource* source = Source(Clip("Step", 5.0f), {c.distance, 0, -10});
        source->SetMinDistance(c.min);
        source->SetMaxDistance(c.max);
        // SetCustomRolloff has to select the custom mode by itself, as no SetRolloffMode call is
        // made on this path.
        if (c.mode == AudioRolloffMode::Custom)
            source->SetCustomRolloff(curve);
        else
            source->SetRolloffMode(c.mode);
        source->SetSpatialBlend(c.blend);
        source->Play();
        EXPECT_NEAR(source->gain(), c.gain, 1e-5);
        // Moving away is heard in the next frame.
        source->transform()->SetPosition({0, 0, -10});
        // The source now sits on the listener, distance 0, where each of the cases gives gain 1.
        Steps(1);
        ASSERT_EQ(Record().voices().size(), 1u);
        EXPECT_FLOAT_EQ(Record().voices()[0].gain, 1.0f);
        engine->DestroyImmediate(source->gameObject());
    }
    // Without a listener nothing fades.
    engine->DestroyImmediate(camera);
    // The listener went with the camera, so there is nothing to measure distance from, and 100
    // units away at full blend still gives 1.
    AudioSource* source = Source(Clip("Step", 5.0f), {100, 0, 0});
    source->SetSpatialBlend(1);
    EXPECT_FLOAT_EQ(source->gain(), 1.0f);
}

TEST_F(AudioSourceTest, PausesHoldPlaybackAndDelays) {
    struct Case {
        const char* name;
        bool application;
    };
    // Both sources have their moment at start + 1.0: one ends there, the other begins. The pause
    // comes at 0.5 s and lasts 8 frames, 2 s. A source pause shifts both moments to start + 3.0 on
    // the audio clock; an application pause halts that clock, so they stay at start + 1.0.
    for (Case c : {Case{"source pause", false}, Case{"application pause", true}}) {
        SCOPED_TRACE(c.name);
        auto clip = Clip("Lullaby", 1.0f);
        AudioSource* playing = Source(clip);
        AudioSource* delayed = Source(clip);
        double start = engine->Module<AudioModule>().time();
        playing->Play();
        delayed->PlayDelayed(1);
        Steps(2);
        // Drops the Start event of the first source, so the one counted at the end belongs to the
        // delayed source.
        Record().ClearEvents();
        auto pause = [&](bool paused) {
            if (c.application) {
                engine->SendApplicationPause(paused);
            } else if (paused) {
                playing->Pause();
                delayed->Pause();
            } else {
                playing->UnPause();
                delayed->UnPause();
            }
        };
        pause(true);
        EXPECT_EQ(playing->isPlaying(), c.application) << "only a source pause makes it not playing";
        Steps(8);
        EXPECT_FLOAT_EQ(playing->time(), 0.5f);
        EXPECT_TRUE(Record().EventsOf(AudioEventKind::Start).empty());
        pause(false);
        // Half a second of the clip is left: one frame keeps it playing, the second ends it.
        Steps(1);
        EXPECT_TRUE(playing->isPlaying());
        Steps(1);
        EXPECT_FALSE(playing->isPlaying());
        auto stops = Record().EventsOf(AudioEventKind::Stop);
        ASSERT_EQ(stops.size(), 1u);
        double paused = c.application ? 0 : 2.0;  // the application pause stops the audio clock itself
        EXPECT_DOUBLE_EQ(stops[0].time, start + 1.0 + paused);
        auto starts = Record().EventsOf(AudioEventKind::Start);
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_DOUBLE_EQ(starts[0].time, start + 1.0 + paused);
        auto holds = Record().EventsOf(c.application ? AudioEventKind::PauseAll : AudioEventKind::Pause);
        EXPECT_EQ(holds.size(), 1u) << "a scheduled voice is not yet the back end's";
        engine->DestroyImmediate(playing->gameObject());
        engine->DestroyImmediate(delayed->gameObject());
        Steps(1);
    }
}

TEST_F(AudioSourceTest, EnablingPlaysOnAwakeAndDisablingStops) {
    GameObject* speaker = GameObject::Create("Speaker");
    // Inactive first, so that adding the component does not enable it and Play meets a disabled
    // source.
    speaker->SetActive(false);
    auto* source = speaker->AddComponent<AudioSource>();
    source->SetClip(Clip("Hello", 2.0f));
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(log.HasContaining("cannot play while the source is disabled"));

    speaker->SetActive(true);
    // Play is not called again here: play on awake is on by default, and enabling the object
    // starts the clip.
    EXPECT_TRUE(source->isPlaying());
    Steps(1);
    speaker->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    ASSERT_EQ(Record().EventsOf(AudioEventKind::Stop, "Hello").size(), 1u);

    source->SetPlayOnAwake(false);
    speaker->SetActive(true);
    EXPECT_FALSE(source->isPlaying());
    source->PlayOneShot(nullptr);
    EXPECT_TRUE(log.HasContaining("PlayOneShot was given no clip"));
    // The count covers the whole test: the refused Play, the second enabling and the null one-shot
    // added no start.
    EXPECT_EQ(Record().EventsOf(AudioEventKind::Start).size(), 1u);
}

class SoundManifestTest : public testsupport::EngineTest {};

TEST_F(SoundManifestTest, GameManifestRegistersClipsAndMixers) {
    if (!std::getenv("FLUFFINS_SOURCE_DIR")) GTEST_SKIP() << "needs FLUFFINS_SOURCE_DIR for the content folder";
    auto manifest = SoundManifest::Load(SoundManifest::DEFAULT_PATH);
    ASSERT_TRUE(manifest);
    EXPECT_TRUE(manifest->errors().empty()) << log.Dump();
    ASSERT_TRUE(SoundManifest::Register());
    // Clips are reached by resource path under "Sounds/" or by bare name through AudioClip::Load.
    auto click = Resources::Load<AudioClip>("Sounds/ButtonClick");
    ASSERT_TRUE(click);
    EXPECT_FLOAT_EQ(click->length(), 0.2f);
    EXPECT_EQ(AudioClip::Load("IntroSoundtrackIntro")->length(), 3.8f);
    for (const char* name : {"Main", "StoryTime"}) {
        auto mixer = AudioMixer::Load(name);
        ASSERT_TRUE(mixer) << name;
        EXPECT_EQ(mixer->exposedParameters(), (std::vector<std::string>{"MusicVolume", "SFXVolume"}));
        EXPECT_EQ(mixer->FindMatchingGroups("SFX").at(0)->path(), "Master/SFX");
    }
}

TEST_F(SoundManifestTest, BadEntriesAreLoggedWithTheFileAndLeftOut) {
    const std::string good = R"({"name": "Click", "length": 0.2})";
    struct Case {
        std::string clips;
        std::string mixers;
        std::string error;
    };
    // Each case puts its bad entry behind the good clip or in the mixers list. Positions in
    // messages count from 1, so a bad second clip is "clip 2".
    for (const Case& c : std::vector<Case>{
             {R"({"name": "Boing"})", "", R"(clip 2 ("Boing") needs a "length")"},
             {R"({"length": 1})", "", R"(clip 2 needs a "name")"},
             {R"({"name": "Click", "length": 0.5})", "", R"(clip 2 ("Click"): the name is already used)"},
             {R"({"name": "Hum", "length": 0})", "", R"("length" must be a number of seconds above 0)"},
             {R"({"name": "Hum", "length": 1, "file": 3})", "", R"("file" must be a path text)"},
             {R"({"name": "Hum", "length": 1, "channels": 0})", "", R"("channels" must be a whole number)"},
             {"", R"({"name": "Main", "groups": [{"name": "Steps", "parent": "SFX"}]})",
              R"(mixer 1 ("Main"), group 1 ("Steps"): the parent "SFX" is not an earlier group)"},
             {"", R"({"name": "Main", "parameters": [{"name": "SFXVolume", "group": "SFX"}]})",
              R"(parameter 1 ("SFXVolume"): there is no group "SFX")"},
             {"", R"({"name": "Main"}, {"name": "Main"})", R"(mixer 2 ("Main"): the name is already used)"},
         }) {
        SCOPED_TRACE(c.error);
        log.Clear();
        // The mixers key appears only when the case has mixers. The first case gives {"clips":
        // [{"name": "Click", "length": 0.2}, {"name": "Boing"}]}.
        std::string text = "{\"clips\": [" + good + (c.clips.empty() ? "" : ", " + c.clips) + "]" +
                           (c.mixers.empty() ? "" : ", \"mixers\": [" + c.mixers + "]") + "}";
        auto manifest = SoundManifest::Parse(text, "sounds/test_manifest");
        // A bad entry does not sink the document: Parse still returns a manifest, with the error
        // both listed and logged.
        ASSERT_TRUE(manifest);
        ASSERT_EQ(manifest->errors().size(), 1u) << log.Dump();
        EXPECT_NE(manifest->errors()[0].find("Sound manifest \"sounds/test_manifest\": "), std::string::npos)
            << manifest->errors()[0];
        EXPECT_NE(manifest->errors()[0].find(c.error), std::string::npos) << manifest->errors()[0];
        EXPECT_TRUE(log.Has(manifest->errors()[0]));
        ASSERT_EQ(manifest->clips().size(), 1u) << "the good clip stays";
        EXPECT_EQ(manifest->clips()[0]->name(), "Click");
        EXPECT_FLOAT_EQ(manifest->clips()[0]->length(), 0.2f) << "a duplicate never replaces the first";
        EXPECT_LE(manifest->mixers().size(), 1u);
    }
    // Unusable documents give nothing.
    for (const char* text : {"{\"clips\": [", "[]", "{\"sounds\": []}"}) {
        // Cut-off JSON, a list at the top and an object without "clips" each yield null instead of
        // an empty manifest.
        log.Clear();
        EXPECT_FALSE(SoundManifest::Parse(text, "sounds/broken"));
        EXPECT_TRUE(log.HasContaining("Sound manifest \"sounds/broken\": ")) << text;
    }
    EXPECT_FALSE(SoundManifest::Register("sounds/no_such_manifest"));
    EXPECT_TRUE(log.HasContaining("Sound manifest \"sounds/no_such_manifest\": there is no such file"));
}

}  // namespace
