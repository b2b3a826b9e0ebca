/*
 * Checks the clip player by stepping a private engine in frames of 0.1 seconds. The fixture gives
 * a button a short clip with one event and a looping clip, and records both the event calls and
 * the names of clips that ended. The tests use these two records to tell a clip that ran out from
 * one that was stopped, and a routine shows how waiting code sees either.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationEventRegistry.h"
#include "engine/core/Engine.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

// Receives the clip event by its registered name and keeps the calls for the tests to compare.
class Callbacks : public Behaviour {
public:
    void OnCloseAnimationMiddle() { calls.push_back("middle"); }
    std::vector<std::string> calls;
};

// Runs during static initialisation, so the name is known before the first test plays a clip.
const bool registered =
    AnimationEventRegistry::Register<Callbacks>("OnCloseAnimationMiddle", &Callbacks::OnCloseAnimationMiddle);

AnimationClip Clip(const char* name, double length, bool loop, std::vector<AnimationEvent> events = {}) {
    AnimationClip clip;
    clip.name = name;
    clip.length = length;
    clip.loop = loop;
    clip.events = std::move(events);
    return clip;
}

class AnimationTest : public ::testing::Test {
protected:
    // Declared first, so the engine exists before the button is created in it and is destroyed
    // after the other members.
    Engine engine;
    GameObject* button = GameObject::Create("btn_close");
    Callbacks* callbacks = button->AddComponent<Callbacks>();
    Animation* animation = nullptr;
    std::vector<std::string> ended;

    void SetUp() override {
        // Inactive while it is set up, so playing automatically starts with the clips in place.
        button->SetActive(false);
        animation = button->AddComponent<Animation>();
        // This clip is added first, and it is the one that starts when the button becomes active.
        animation->AddClip(Clip("close", 0.5, false, {{0.25, "OnCloseAnimationMiddle"}}));
        animation->AddClip(Clip("idle", 1.0, true));
        animation->ended.Add([this](const std::string& clip) { ended.push_back(clip); });
    }
};

TEST_F(AnimationTest, PlaysTheDefaultClipOnEnableAndRaisesEndOnce) {
    button->SetActive(true);
    EXPECT_TRUE(animation->IsPlaying("close"));
    // Four frames reach 0.4: past the event at 0.25, short of the end at 0.5. The fifth frame
    // below reaches the end.
    for (int i = 0; i < 4; ++i) engine.Step(0.1f);
    EXPECT_TRUE(animation->isPlaying());
    EXPECT_EQ(callbacks->calls, std::vector<std::string>{"middle"});
    EXPECT_TRUE(ended.empty());

    engine.Step(0.1f);
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_EQ(ended, std::vector<std::string>{"close"});
    for (int i = 0; i < 10; ++i) engine.Step(0.1f);
    EXPECT_EQ(ended.size(), 1u);
    EXPECT_EQ(callbacks->calls.size(), 1u);
}

TEST_F(AnimationTest, LoopingClipNeverEndsAndStopRaisesNothing) {
    animation->SetPlayAutomatically(false);
    button->SetActive(true);
    EXPECT_FALSE(animation->isPlaying());
    ASSERT_TRUE(animation->Play("idle"));
    for (int i = 0; i < 35; ++i) engine.Step(0.1f);
    EXPECT_TRUE(animation->IsPlaying("idle"));
    // The value counts finished loops too: 35 frames of 0.1 over a length of 1.0 give 3.5, not
    // 0.5.
    EXPECT_NEAR(animation->normalizedTime(), 3.5, 1e-4);
    animation->Stop();
    engine.Step(0.1f);
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_TRUE(ended.empty());
}

TEST_F(AnimationTest, UnknownClipIsRefused) {
    testsupport::LogCapture log;
    button->SetActive(true);
    EXPECT_FALSE(animation->Play("open"));
    EXPECT_TRUE(log.Has("Animation on 'btn_close' has no clip \"open\" to play.")) << log.Dump();
    // The refused call leaves the clip that was already playing untouched.
    EXPECT_TRUE(animation->IsPlaying("close"));
}

}  // namespace

namespace {
// The log is held by reference across the wait, so it must outlive the routine.
Routine AwaitClipEnd(Ref<Animation> animation, std::vector<std::string>& log) {
    WaitUntil end = WaitForClipEnd(animation);
    co_await std::move(end);
    log.push_back("clip over");
}
}  // namespace

TEST_F(AnimationTest, RoutineWaitsForTheClipEndOrItsStop) {
    button->SetActive(true);
    std::vector<std::string> log;
    callbacks->StartRoutine(AwaitClipEnd(animation, log));
    for (int i = 0; i < 5; ++i) engine.Step(0.1f);  // the clip ends in the fifth frame
    EXPECT_TRUE(log.empty());
    // The routine resumes before the animation advances, so the end reached in frame five is
    // noticed in frame six.
    engine.Step(0.1f);
    EXPECT_EQ(log, std::vector<std::string>{"clip over"});

    animation->Play("idle");  // a loop ends only when stopped
    callbacks->StartRoutine(AwaitClipEnd(animation, log));
    for (int i = 0; i < 30; ++i) engine.Step(0.1f);
    EXPECT_EQ(log.size(), 1u);
    animation->Stop();
    // Stop raises no ended event, yet it releases the wait on the following frame.
    engine.Step(0.1f);
    EXPECT_EQ(log.size(), 2u);
}
