/*
 * Exercises the sound manager from its saved volumes to the mixers and from a sound item to a
 * playing object. Volumes are linear gains that are saved as given and sent to two mixers in
 * decibels; the story fade moves the sound from one mixer to the other. Play calls look an item's
 * clip up in the catalogue and create a sound object that ends by itself, on a beat, or after a
 * fade. The fixture's simulated clock decides when all of this happens, so most tests step to just
 * before and just after an expected moment.
 */
#include <gtest/gtest.h>

#include <limits>

#include "tests/support/SoundFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

using engine::AudioEventKind;

namespace {

class SoundManagerTest : public SoundFixture {
protected:
    SoundManagerTest() { StartManager(); }

    /// The three parameters the effect volume drives, then the main music, in dB.
    std::vector<float> Levels() const {
        return {Parameter(mainMixer, "SFXVolume"), Parameter(storyMixer, "SFXVolume"),
                Parameter(storyMixer, "MusicVolume"), Parameter(mainMixer, "MusicVolume")};
    }
    // The default of -1 tells a key that was never saved from a saved volume of 0.
    static double Saved(const char* key) { return SavedData::GetDouble(key, -1); }
};

// Compares in the order given by Levels. The tolerance of 0.001 dB allows for expected values
// rounded to four decimals.
void ExpectLevels(const std::vector<float>& actual, const std::vector<float>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-3) << "parameter " << i;
}

TEST_F(SoundManagerTest, VolumesReachTheMixersInDecibelsAndAreSavedWhileSwitchedOff) {
    EXPECT_EQ(SoundManager::Instance.get(), manager);
    ExpectLevels(Levels(), {0, 0, 0, 0});
    EXPECT_EQ(Saved("Sounds_Level"), 1.0) << "the defaults are written back at start";

    manager->SetSoundVolume(0.5f);
    // A gain of 0.5 is 20 x log10(0.5) = -6.0206 dB. The one effect volume drives three
    // parameters, among them the story mixer's music; the main music stays at 0 dB.
    ExpectLevels(Levels(), {-6.0206f, -6.0206f, -6.0206f, 0});
    EXPECT_EQ(Saved("Sounds_Level"), 0.5);

    manager->EnableSounds(false);
    ExpectLevels(Levels(), {-80, -80, -80, 0});
    // Setting the volume while the sounds are off must save it without letting it through to the
    // mixers. Switching them on again then brings back -6.0206 dB, not the default.
    manager->SetSoundVolume(0.5f);
    ExpectLevels(Levels(), {-80, -80, -80, 0});
    EXPECT_EQ(Saved("Sounds_Level"), 0.5);
    manager->EnableSounds(true);
    ExpectLevels(Levels(), {-6.0206f, -6.0206f, -6.0206f, 0});

    manager->EnableMusic(false);
    // Saved while the music is off and sent only when it is switched on: 20 x log10(0.8) = -1.9382
    // dB.
    manager->SetMusicVolume(0.8f);
    EXPECT_FLOAT_EQ(Parameter(mainMixer, "MusicVolume"), -80);
    EXPECT_EQ(Saved("Music_Level"), 0.8);
    manager->EnableMusic(true);
    EXPECT_NEAR(Parameter(mainMixer, "MusicVolume"), -1.9382f, 1e-3);
    EXPECT_FLOAT_EQ(manager->GetMusicVolume(), 0.8f);

    // A volume of 0 is sent as off rather than minus infinity; a value that is no number is refused.
    manager->SetSoundVolume(0);
    ExpectLevels(Levels(), {-80, -80, -80, -1.9382f});
    // The refused value changes neither the mixer nor the saved 0.8. A saved NaN would otherwise
    // come back at the next start.
    manager->SetMusicVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(log.Has("SoundManager.SetMusicVolume: the volume is not a number; it is ignored"));
    EXPECT_EQ(Saved("Music_Level"), 0.8);
    // Above 1 is a gain, sent and saved as given.
    manager->SetSoundVolume(2);
    ExpectLevels(Levels(), {6.0206f, 6.0206f, 6.0206f, -1.9382f});
    EXPECT_EQ(Saved("Sounds_Level"), 2.0);
}

TEST_F(SoundManagerTest, ANewRunStartsFromTheSavedVolumesAndASecondManagerRemovesItself) {
    SavedData::SetDouble("Sounds_Level", 0.25);
    SavedData::SetDouble("Music_Level", 0.5);
    // The old manager has to be gone before the new one starts, or the new one would remove itself
    // as a second instance. The saved values are written first because they are read at the start:
    // 0.25 gives -12.0412 dB and 0.5 gives -6.0206 dB.
    engine->DestroyImmediate(manager->gameObject());
    StartManager();
    ExpectLevels(Levels(), {-12.0412f, -12.0412f, -12.0412f, -6.0206f});

    auto* second = engine::GameObject::Create("SoundManager (copy)")->AddComponent<SoundManager>();
    Steps(1);
    EXPECT_EQ(SoundManager::Instance.get(), manager);
    EXPECT_EQ(engine::GameObject::Find("SoundManager (copy)"), nullptr);
    (void)second;
}

TEST_F(SoundManagerTest, StoryFadesCrossTheMixersAndKeepSwitchedOffChannelsSilent) {
    manager->SetSoundVolume(0.5f);
    manager->SetMusicVolume(0.8f);
    std::vector<std::string> calls;
    float lastProgress = -1;
    // The finish callback notes the last progress it has seen, so the text "finished at 1.000000"
    // also proves that the final progress is reported before the end.
    manager->SetMixerVolumeStoryTime(
        1, false, [&] { calls.push_back("finished at " + std::to_string(lastProgress)); },
        [&](float p) { lastProgress = p; });
    StepFor(0.5f);
    // Halfway each channel is halfway along its linear gains.
    EXPECT_FLOAT_EQ(lastProgress, 0.5f);
    // The fade runs on gains, not on decibels. Its silent end is 0.0001, which is -80 dB, so
    // halfway the main music is at (0.8 + 0.0001) / 2 = 0.40005, about -7.96 dB. Halfway in
    // decibels would be about -41 dB.
    EXPECT_NEAR(Parameter(mainMixer, "MusicVolume"), Decibels((0.8f + 0.0001f) / 2), 1e-3);
    EXPECT_NEAR(Parameter(storyMixer, "SFXVolume"), Decibels((0.0001f + 0.5f) / 2), 1e-3);
    EXPECT_NEAR(Parameter(storyMixer, "MusicVolume"), Decibels((0.0001f + 0.8f) / 2), 1e-3);
    EXPECT_NEAR(Parameter(mainMixer, "SFXVolume"), -6.0206f, 1e-3) << "the main effects are not faded";
    StepFor(0.5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"finished at 1.000000"}));
    // The story mixer now carries the effects at 0.5 and the music at 0.8, and the main music is
    // off. The main effects have kept their level.
    ExpectLevels(Levels(), {-6.0206f, -6.0206f, Decibels(0.8f), -80});

    // Back to the main music, with the music switched off: both music channels stay off throughout.
    manager->EnableMusic(false);
    calls.clear();
    manager->SetMixerVolumeStoryTime(1, true, [&] { calls.push_back("back"); });
    StepFor(0.5f);
    EXPECT_FLOAT_EQ(Parameter(mainMixer, "MusicVolume"), -80);
    EXPECT_FLOAT_EQ(Parameter(storyMixer, "MusicVolume"), -80);
    // The effects are still on, so this channel does fade while both music channels stay at -80
    // dB.
    EXPECT_NEAR(Parameter(storyMixer, "SFXVolume"), Decibels((0.5f + 0.0001f) / 2), 1e-3);
    StepFor(0.5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"back"}));
    ExpectLevels(Levels(), {-6.0206f, -80, -80, -80});

    // A fade of no time waits one frame, then sets the end values.
    manager->EnableMusic(true);
    calls.clear();
    manager->SetMixerVolumeStoryTime(0, false, [&] { calls.push_back("instant"); });
    EXPECT_TRUE(calls.empty());
    Steps(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"instant"}));
    EXPECT_FLOAT_EQ(Parameter(mainMixer, "MusicVolume"), -80);
    EXPECT_NEAR(Parameter(storyMixer, "MusicVolume"), Decibels(0.8f), 1e-3);
}

TEST_F(SoundManagerTest, ASoundPlaysUnderTheCameraAndRemovesItselfWhenItsClipHasPlayed) {
    auto sfx = mainMixer->FindGroup("SFX");
    auto music = mainMixer->FindGroup("Music");
    SoundItem flat("meow");
    SoundItem routed("chirp", music);
    int stops = 0;
    // The group passed here is used for an item without one of its own, as with this one; the next
    // sound's item brings its own group.
    SoundObject* sound = SoundManager::Play(&flat, false, sfx, SoundManager::NO_BPM, false, [&] { ++stops; });
    SoundObject* positional = SoundManager::Play(&routed, false, sfx, SoundManager::NO_BPM, true);
    ASSERT_TRUE(sound && positional);
    // The sound object destroys itself later, so its life is followed through a Ref; the raw
    // pointer must not be used after that.
    engine::Ref<SoundObject> kept(sound);
    EXPECT_EQ(sound->transform()->parent(), camera->transform());
    EXPECT_EQ(sound->GetAudioSource()->outputAudioMixerGroup(), sfx);
    EXPECT_EQ(positional->GetAudioSource()->outputAudioMixerGroup(), music) << "the item's own group wins";
    EXPECT_EQ(sound->GetAudioSource()->spatialBlend(), 0.0f);
    EXPECT_EQ(positional->GetAudioSource()->spatialBlend(), 1.0f);
    EXPECT_EQ(sound->GetAudioSource()->maxDistance(), manager->maxDistance);
    EXPECT_EQ(flat.clip, meow) << "the item keeps its clip";
    Steps(1);
    EXPECT_EQ(Record().VoicesOf("Meow").size(), 1u);

    // The clip lasts 1.5 s and one step has already been taken. Leaving out two steps stops one
    // step short of the end, so the next step is the one that must remove the sound and call the
    // stop handler.
    StepFor(1.5f - 2 * kStep);
    EXPECT_TRUE(kept);
    EXPECT_EQ(stops, 0);
    Steps(1);
    EXPECT_FALSE(kept);
    EXPECT_EQ(stops, 1);

    // Elsewhere: under a given object, or standing alone at a point.
    engine::GameObject* cat = engine::GameObject::Create("Cat");
    // The item is played again after its first sound has gone, which works because playing leaves
    // the clip on the item.
    SoundObject* attached = SoundManager::Play(cat->transform(), &flat, true);
    SoundObject* alone = SoundManager::Play(engine::Vec3{3, 1, 2}, &flat);
    EXPECT_EQ(attached->transform()->parent(), cat->transform());
    EXPECT_EQ(alone->transform()->parent(), nullptr);
    EXPECT_EQ(alone->transform()->position(), (engine::Vec3{3, 1, 2}));
}

TEST_F(SoundManagerTest, ItemsWithoutAClipPlayNothingAndTheTimedRoutinesReportAtOnce) {
    SoundItem unknown("woof");
    EXPECT_EQ(SoundManager::Play(&unknown), nullptr);
    EXPECT_EQ(SoundManager::Play(nullptr), nullptr);
    EXPECT_EQ(SoundManager::PlayDelayed(&unknown, 1), nullptr);
    std::vector<SoundItem> none;
    EXPECT_EQ(SoundManager::PlayRandom(none), nullptr);

    std::vector<std::string> calls;
    auto complete = [&] { calls.push_back("complete"); };
    auto progress = [&](float p) { calls.push_back("progress " + std::to_string(p)); };
    // The calls are checked without a step in between: with nothing to play, both routines call
    // complete and then report progress 1 before they return, so a caller waiting for either is
    // not left hanging.
    manager->PlayOneShot(&unknown, complete, progress);
    manager->PlaySoundFor(&unknown, 2, complete, progress);
    EXPECT_EQ(calls, (std::vector<std::string>{"complete", "progress 1.000000", "complete", "progress 1.000000"}));
    EXPECT_EQ(log.Count("woof is missing the sound clip!"), 2);
    EXPECT_EQ(unknown.name, "woof");
}

TEST_F(SoundManagerTest, AnItemWhoseKeyWasRenamedIsFoundByItsIdAndTakesTheNewKey) {
    // The key is no longer in the catalogue but the id is. The lookup goes by the id, then writes
    // the current key and clip back into the item.
    SoundItem renamed("old_meow", nullptr, "guid-meow");
    ASSERT_NE(SoundManager::Play(&renamed), nullptr);
    EXPECT_EQ(renamed.name, "meow");
    EXPECT_EQ(renamed.clip, meow);
    EXPECT_EQ(catalogue->GetName("guid-purr"), "purr");
    EXPECT_EQ(catalogue->GetGuid("chirp"), "guid-chirp");
    EXPECT_EQ(catalogue->GetName(""), "");
    EXPECT_EQ(catalogue->GetGuid("woof"), "");

    // An id the catalogue does not know leaves the item with no key.
    SoundItem lost("old_bark", nullptr, "guid-bark");
    EXPECT_EQ(SoundManager::Play(&lost), nullptr);
    EXPECT_EQ(lost.name, "");
    EXPECT_EQ(lost.clip, nullptr);
}

TEST_F(SoundManagerTest, PlayRandomDrawsOneItemUniformly) {
    std::vector<SoundItem> items{SoundItem("meow"), SoundItem("purr"), SoundItem("chirp")};
    // Each of the three items takes a third of the range from 0 to 1. The draws lie at or just
    // past the borders: 0.34 x 3 = 1.02 gives the second item and 0.67 x 3 = 2.01 the third.
    random->Push({0.0, 0.34, 0.67});
    std::vector<std::string> clips;
    for (int i = 0; i < 3; ++i) {
        SoundObject* sound = SoundManager::PlayRandom(items);
        ASSERT_TRUE(sound);
        EXPECT_EQ(sound->GetAudioSource()->spatialBlend(), 1.0f) << "random plays are positional";
        clips.push_back(sound->GetAudioSource()->clip()->name());
    }
    EXPECT_EQ(clips, (std::vector<std::string>{"Meow", "Purr", "Chirp"}));
}

TEST_F(SoundManagerTest, ABeatOf120TicksEveryTwoSecondsAndABeatStopEndsTheSoundAtTheNextTick) {
    SoundItem loop("purr");
    // At 120 bpm a tick comes every 120 / 60 = 2 s. The second sound is the same loop without a
    // beat, to show that a beat stop does not touch it.
    engine::Ref<SoundObject> beat(SoundManager::Play(&loop, true, nullptr, 120));
    engine::Ref<SoundObject> plain(SoundManager::Play(&loop, true));
    StepFor(0.5f);
    int stops = 0;
    beat->BPMStop([&] { ++stops; });
    plain->BPMStop([&] { ++stops; });
    // The beat is bpm / 60 seconds long: the tick after the request comes at 2 s.
    StepFor(1.5f - kStep);
    EXPECT_TRUE(beat);
    EXPECT_EQ(stops, 0);
    Steps(2);
    EXPECT_FALSE(beat);
    EXPECT_EQ(stops, 1);
    // Long enough for several more ticks: the stop handler must not be called again, and the sound
    // without a beat must go on.
    StepFor(10);
    EXPECT_TRUE(plain) << "a sound without a beat is not stopped by a beat stop";
    EXPECT_EQ(stops, 1);
}

TEST_F(SoundManagerTest, DelayedPlayStartsLaterAndALoopStays) {
    SoundItem loop("purr");
    SoundItem once("chirp");
    int stops = 0;
    engine::Ref<SoundObject> looping(SoundManager::PlayDelayed(&loop, 3.8f, true));
    engine::Ref<SoundObject> single(SoundManager::PlayDelayed(&once, 1, false, nullptr, SoundManager::NO_BPM,
                                                              false, [&] { ++stops; }));
    Steps(1);
    EXPECT_TRUE(Record().EventsOf(AudioEventKind::Start, "Purr").empty());
    StepFor(4);
    auto starts = Record().EventsOf(AudioEventKind::Start, "Purr");
    ASSERT_EQ(starts.size(), 1u);
    // The start lies within 0.1 ms of the delay that was asked for.
    EXPECT_NEAR(starts[0].time, 3.8, 1e-4);
    EXPECT_EQ(stops, 1) << "delay 1 s + clip 0.5 s";
    EXPECT_FALSE(single);
    // A loop has no end of its own, so it is still there long after one pass, with a single voice.
    StepFor(20);
    EXPECT_TRUE(looping);
    EXPECT_EQ(Record().VoicesOf("Purr").size(), 1u);
}

TEST_F(SoundManagerTest, FadeStopLowersTheVolumeAlongTheCurveThenEnds) {
    SoundItem loop("purr");
    engine::Ref<SoundObject> quick(SoundManager::Play(&loop, true));
    int ends = 0;
    // A fade of no time calls its end handler inside the call, but the object itself lives until
    // the frame is over.
    quick->FadeStop(0, engine::AnimationCurve::Linear(0, 0, 1, 1), [&] { ++ends; });
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(quick) << "removed at the end of the frame";
    Steps(1);
    EXPECT_FALSE(quick);

    engine::Ref<SoundObject> slow(SoundManager::Play(&loop, true));
    slow->SetVolume(0.8f);
    // The curve says how far the fade has got, so a rising curve lowers the volume. From 0.8,
    // halfway gives 0.8 x (1 - 0.5) = 0.4; the fade begins at the current volume, not at 1.
    slow->FadeStop(1, engine::AnimationCurve::Linear(0, 0, 1, 1), [&] { ++ends; });
    StepFor(0.5f);
    EXPECT_NEAR(slow->volume(), 0.4f, 1e-5);
    StepFor(0.5f);
    EXPECT_EQ(ends, 2);
    Steps(1);
    EXPECT_FALSE(slow);
    EXPECT_TRUE(Record().VoicesOf("Purr").empty());
}

TEST_F(SoundManagerTest, OneShotsAndTimedLoopsReportProgressAndComplete) {
    SoundItem chirpItem("chirp");
    std::vector<float> progress;
    int complete = 0;
    manager->PlayOneShot(&chirpItem, [&] { ++complete; }, [&](float p) { progress.push_back(p); });
    EXPECT_EQ(cameraAudio->isPlaying(), true) << "one-shots play on the camera's own source";
    StepFor(0.5f);
    // Four even reports over the 0.5 s clip, and one more report of 1 from the completion.
    EXPECT_EQ(progress, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f, 1.0f}));
    EXPECT_EQ(complete, 1);

    SoundItem loop("meow");
    // The clip is 1.5 s long, so filling 2 s takes a loop that is cut off when the time is up.
    manager->PlaySoundFor(&loop, 2, [&] { ++complete; });
    Steps(1);
    ASSERT_EQ(Record().VoicesOf("Meow").size(), 1u);
    EXPECT_TRUE(Record().VoicesOf("Meow")[0].loop);
    StepFor(2);
    EXPECT_EQ(complete, 2);
    Steps(1);
    EXPECT_TRUE(Record().VoicesOf("Meow").empty());
}

TEST_F(SoundManagerTest, PitchAndVolumeGlideAlongTheCurve) {
    SoundItem loop("purr");
    engine::Ref<SoundObject> sound(SoundManager::Play(&loop, true));
    int done = 0;
    float last = 0;
    // Glides from pitch 1 to 2 in 1 s. The start value is set at once, and a linear curve gives
    // 1.5 after half a second.
    manager->ChangePitch(sound.get(), 1, 2, engine::AnimationCurve::Linear(0, 0, 1, 1), 1, [&] { ++done; },
                         [&](float p) { last = p; });
    EXPECT_FLOAT_EQ(sound->pitch(), 1);
    StepFor(0.5f);
    EXPECT_FLOAT_EQ(sound->pitch(), 1.5f);
    StepFor(0.5f);
    EXPECT_FLOAT_EQ(sound->pitch(), 2);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(last, 1.0f);

    manager->ChangeVolume(sound.get(), 1, 0.25f, engine::AnimationCurve::Linear(0, 0, 1, 1), 0, [&] { ++done; });
    EXPECT_FLOAT_EQ(sound->volume(), 1) << "no time: the target comes after one frame";
    Steps(1);
    EXPECT_FLOAT_EQ(sound->volume(), 0.25f);
    EXPECT_EQ(done, 2);

    // The sound going first still completes the glide.
    manager->ChangeVolume(sound.get(), 1, 0, engine::AnimationCurve::Linear(0, 0, 1, 1), 1, [&] { ++done; });
    // The glide has a full second to run, yet it must complete within two steps of losing its
    // sound, without using the sound that has gone.
    sound->Stop();
    Steps(2);
    EXPECT_EQ(done, 3);
}

TEST_F(SoundManagerTest, TheRollOffFitsTheCameraView) {
    camera->orthographic = true;
    camera->orthographicSize = 5;
    // The distances are not followed live here: they are worked out again by this call, after the
    // camera has changed.
    manager->CalculateSourceDistance();
    // Half the view's width at 16:9 is 5 x 16 / 9; the camera stands at z -10, the edge point at z 4.
    const float halfWidth = 5.0f * 1920 / 1080;
    // The distance from camera to edge point, 4 - (-10) = 14 deep and about 8.89 wide, comes to
    // about 16.58. A source is at full volume up to there and silent 2 units further out.
    const float d = std::sqrt(halfWidth * halfWidth + 14.0f * 14.0f);
    EXPECT_NEAR(manager->minDistance, d, 1e-4);
    EXPECT_NEAR(manager->maxDistance, d + 2, 1e-4);
    EXPECT_FLOAT_EQ(manager->customRolloff.Evaluate(d), 1);
    EXPECT_FLOAT_EQ(manager->customRolloff.Evaluate(d + 2), 0);
    SoundItem item("meow");
    SoundObject* sound = SoundManager::Play(&item);
    EXPECT_NEAR(sound->GetAudioSource()->maxDistance(), d + 2, 1e-4);
    EXPECT_EQ(sound->GetAudioSource()->customRolloff().length(), 2);
}

}  // namespace
