/*
 * Checks the static sound calls that play a clip by key, either through the camera's source or
 * through a source on a given object. The keys are looked up in the catalogue the fixture creates,
 * and each source used is kept in one shared list that a timed clean-up prunes. Steps advance the
 * simulated audio, after which the tests read the recorded start events. The last test covers the
 * separate intro player.
 */
#include <gtest/gtest.h>

#include "tests/support/SoundFixture.h"
#include "engine/core/Engine.h"
#include "foundation/sound/AudioController.h"
#include "foundation/sound/AudioReferences.h"
#include "foundation/sound/IntroSoundController.h"

using engine::AudioEventKind;

namespace {

class AudioControllerTest : public SoundFixture {
protected:
    // The catalogue is made before the controller, and one step lets the controller start and
    // register the camera's source, which the tests expect as the first entry.
    AudioControllerTest() {
        references = AudioReferences::Create({{"click", chirp}, {"hello", meow}});
        controller = engine::GameObject::Create("Audio")->AddComponent<AudioController>();
        Steps(1);
    }

    std::shared_ptr<AudioReferences> references;
    AudioController* controller = nullptr;
};

TEST_F(AudioControllerTest, PlaysByKeyThroughTheCameraAndLogsAnUnknownKey) {
    ASSERT_EQ(AudioController::audioSources.size(), 1u);
    EXPECT_EQ(AudioController::audioSources[0].get(), cameraAudio);
    AudioController::PlayOneShotGlobal("click");
    AudioController::PlayOneShotGlobal("bark");
    Steps(1);
    EXPECT_EQ(Record().EventsOf(AudioEventKind::Start, "Chirp").size(), 1u);
    EXPECT_TRUE(log.Has("AudioController - Reference does not exist. Key: bark"));
    EXPECT_FALSE(AudioController::CheckAudioReference("Click")) << "keys are compared exactly";
    EXPECT_TRUE(AudioController::CheckAudioReference("hello"));

    // A second controller removes only itself; a second catalogue logs and goes.
    engine::GameObject* other = engine::GameObject::Create("Audio 2");
    other->AddComponent<AudioController>();
    Steps(1);
    EXPECT_EQ(AudioController::Instance.get(), controller);
    EXPECT_EQ(other->GetComponent<AudioController>(), nullptr);
    EXPECT_EQ(AudioReferences::Create({{"other", meow}}), nullptr);
    EXPECT_TRUE(log.Has("AudioReferences - Tried to create multiple audio reference managers."));
}

TEST_F(AudioControllerTest, AnObjectGetsOneRegisteredSourceWhichIsDroppedAtTheCleanUpAfterItGoes) {
    engine::GameObject* toy = engine::GameObject::Create("Toy");
    AudioController::PlayOneShotFromObject(toy, "click");
    // The second call finds the source the first one added, so the toy has one source and the list
    // grows from 1 to 2, not 3.
    AudioController::PlayOneShotFromObject(toy, "hello");
    EXPECT_EQ(toy->GetComponents<engine::AudioSource>().size(), 1u);
    ASSERT_EQ(AudioController::audioSources.size(), 2u);
    Steps(1);
    auto* source = toy->GetComponent<engine::AudioSource>();
    EXPECT_EQ(AudioController::audioSources[1].get(), source);
    EXPECT_EQ(Record().EventsOf(AudioEventKind::Start, "Chirp").size(), 1u);
    EXPECT_EQ(Record().EventsOf(AudioEventKind::Start, "Meow").size(), 1u);

    engine::Destroy(toy);
    // The destroyed source stays in the list until the clean-up, which comes once a minute. It is
    // still there after 59 s and gone by 60.25 s.
    StepFor(59);
    EXPECT_EQ(AudioController::audioSources.size(), 2u) << "not before the minute is up";
    StepFor(1.25f);
    EXPECT_EQ(AudioController::audioSources.size(), 1u);
}

TEST_F(AudioControllerTest, GlobalOneShotsFollowTheCameraOfTheNextScene) {
    // Destroyed at once rather than at the end of the frame, so the old camera cannot be found
    // when the next one is looked up.
    engine::DestroyImmediate(camera->gameObject());
    engine::GameObject* next = engine::GameObject::Create("Main Camera");
    next->SetTag("MainCamera");
    next->AddComponent<engine::Camera>();
    // Drops the entry of the destroyed camera, so that the new camera's source is found at index 0
    // below.
    AudioController::CleanList();
    AudioController::PlayOneShotGlobal("click");
    auto* added = next->GetComponent<engine::AudioSource>();
    ASSERT_NE(added, nullptr) << "a camera without a source gets one";
    EXPECT_EQ(AudioController::audioSources[0].get(), added);
    Steps(1);
    EXPECT_EQ(Record().EventsOf(AudioEventKind::Start, "Chirp").size(), 1u);
}

TEST_F(AudioControllerTest, TheIntroClipPlaysWhenItsSceneStarts) {
    engine::GameObject* intro = engine::GameObject::Create("Intro");
    auto* player = intro->AddComponent<engine::AudioSource>();
    // With play on awake off, a playing source can only be the work of the intro controller.
    player->SetPlayOnAwake(false);
    auto* sound = intro->AddComponent<IntroSoundController>();
    sound->audioPlayer = player;
    sound->intro = purr;
    Steps(1);
    EXPECT_EQ(player->clip(), purr);
    EXPECT_TRUE(player->isPlaying());
}

}  // namespace
