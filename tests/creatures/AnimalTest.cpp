/*
 * Puts the creature base class through skins, animation tracks, eye following, story time, need
 * steps and broken content, using a skeleton built for tests. The fixture fills the catalogue with
 * a cat and a fox and saves the cat as a baby, so Make gives a baby cat unless a test says
 * otherwise. Time moves only when a test steps it, which lets completions be checked just before
 * and just after they are due. Saved values are read when they are needed, so some tests change
 * them after the creature exists.
 */
#include <string>
#include <vector>

#include "creatures/BabyAnimal.h"
#include "creatures/animation/EyeController.h"
#include "creatures/dialog/DialogController.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonUtilityBone.h"
#include "tests/support/CreatureFixture.h"

namespace {


class AnimalTest : public CreatureFixture {
protected:
    // An eighth of a second is exact in binary, so eight steps add up to one second without
    // rounding error.
    static constexpr float kStep = 0.125f;
    AnimalTest() {
        MakeCatalogue({"cat", "fox"});
        SavedData::SetInt("Unlocked_Animal_cat", 2);
    }
    TestCreature* Make(const std::string& key = "cat") {
        engine::GameObject* object = MakeSkeletonObject("creature");
        auto* creature = object->AddComponent<TestCreature>();
        creature->Init(key);
        return creature;
    }
    // Returns the path of what the slot shows, or an empty text when it shows nothing. The slot
    // itself must exist in the skeleton.
    std::string Shown(TestCreature* c, const std::string& slot) {
        const engine::Attachment* a = c->skeletonAnimation()->skeleton()->FindSlot(slot)->attachment();
        return a ? a->path : "";
    }
};

TEST_F(AnimalTest, InitDressesTheStageSkin) {
    TestCreature* creature = Make();
    EXPECT_EQ(creature->animalType, AnimalData::AnimalType::Animal);
    EXPECT_EQ(Shown(creature, "body"), "cat/baby/body");
    creature->EnableBedSkin();
    EXPECT_EQ(Shown(creature, "prop"), "basket");
    creature->ActivateAttachment({"food", "food", "Apple"});
    EXPECT_EQ(Shown(creature, "food"), "food/Apple");
    creature->DeactivateAllAttachments();
    EXPECT_EQ(Shown(creature, "food"), "");
    // The skin name alone decides here: a creature made as a cat shows the adult fox body.
    creature->SwapSkin("animals/fox");
    EXPECT_EQ(Shown(creature, "body"), "fox/adult/body");
}

TEST_F(AnimalTest, APlayOnATrackDropsThePreviousPlaysCallbacksOnlyOnThatTrack) {
    TestCreature* creature = Make();
    std::vector<std::string> done;
    std::vector<float> progress;
    // This completion must never run, because the third play takes the same track before the clip
    // ends. The face play in between is on another track and keeps its own.
    creature->PlayAnimation("idle/bodyFrontIdle01", false, AnimationTrack::TrackBody, [&] { done.push_back("first"); });
    creature->PlayAnimation("idle/bodyFrontIdle02", false, AnimationTrack::TrackFace, [&] { done.push_back("face"); });
    creature->PlayAnimation("idle/bodyFrontIdle01", false, AnimationTrack::TrackBody, [&] { done.push_back("second"); },
                            [&](float p) { progress.push_back(p); });
    // The body clip lasts one second, so one step more is enough for it. The face clip is longer
    // and reports only during the next second.
    StepSeconds(1.0 + kStep, kStep);
    EXPECT_EQ(done, std::vector<std::string>{"second"});
    ASSERT_FALSE(progress.empty());
    // Progress is a fraction of the clip: one step of 0.125 s in a one-second clip gives 0.125,
    // and the last report is exactly 1.
    EXPECT_FLOAT_EQ(progress.front(), 0.125f);
    EXPECT_FLOAT_EQ(progress.back(), 1);
    StepSeconds(1, kStep);
    EXPECT_EQ(done, (std::vector<std::string>{"second", "face"}));
}

TEST_F(AnimalTest, LoopCountsAndTimedLoops) {
    TestCreature* creature = Make();
    struct Case {
        int loops;
        double seconds;
    };
    // The clip takes one second, so four loops take four. Zero loops behaves like one and does not
    // finish at once or run forever.
    for (const Case c : {Case{4, 4.0}, Case{0, 1.0}, Case{1, 1.0}}) {
        int done = 0;
        creature->PlayLoopAnimation("idle/bodyFrontIdle01", c.loops, AnimationTrack::Track01, [&] { ++done; });
        // Stops one step short of the end and then goes one step past it. For four loops that
        // means nothing at 3.875 s and one completion by 4.125 s.
        StepSeconds(c.seconds - kStep, kStep);
        EXPECT_EQ(done, 0) << c.loops;
        StepSeconds(2 * kStep, kStep);
        EXPECT_EQ(done, 1) << c.loops;
    }
    int done = 0;
    creature->PlayAnimationFor("idle/bodyFrontIdle01", 0, AnimationTrack::Track02, [&] { ++done; });
    // Even a duration of zero does not complete inside the call. The callback comes with the next
    // frame, so callers can finish their own setup first.
    EXPECT_EQ(done, 0);
    StepFrames(1, kStep);
    EXPECT_EQ(done, 1);
    creature->PlayAnimationFor("idle/bodyFrontIdle01", 2, AnimationTrack::Track02, [&] { ++done; });
    StepSeconds(2, kStep);
    EXPECT_EQ(done, 2);
    auto until = creature->PlayAnimationUntil("idle/bodyFrontIdle02", AnimationTrack::Track03);
    StepSeconds(3, kStep);
    // With no end given the clip is still current after three seconds, until it is stopped through
    // the returned object. Track03 is track number 5 of the skeleton.
    EXPECT_EQ(creature->skeletonAnimation()->state()->GetCurrent(5)->animationName(), "idle/bodyFrontIdle02");
    until->StopCurrentAnimation(5);
}

TEST_F(AnimalTest, EyesFollowATargetAndLetGoWhenItIsDestroyed) {
    TestCreature* creature = Make();
    engine::GameObject* eyes = engine::GameObject::Create("eyes", creature->transform());
    auto* bone = eyes->AddComponent<engine::SkeletonUtilityBone>();
    bone->skeleton = creature->skeletonAnimation();
    bone->boneName = "eyeControl";
    auto* eyeController = creature->gameObject()->AddComponent<EyeController>();
    eyeController->eyeControl = bone;
    eyeController->timeToReach = 0.25f;
    creature->eyeController = eyeController;
    engine::GameObject* target = engine::GameObject::Create("ball");
    target->transform()->SetPosition({3, 2, 0});
    creature->StartFollowWithEyes(target->transform());
    StepFrames(1, kStep);
    // While following, the bone is driven by the eye object and not by the animation.
    EXPECT_EQ(bone->mode, engine::SkeletonUtilityBone::Mode::Override);
    // Twice the time to reach, so the eyes have arrived at the target's x of 3.
    StepSeconds(0.5, kStep);
    EXPECT_NEAR(eyes->transform()->position().x, 3, 1e-4);
    engine::Destroy(target);
    // Two frames leave room for the target to go and for the follow routine to notice. It must
    // then hand the bone back to the animation and clear its own handle.
    StepFrames(2, kStep);
    EXPECT_EQ(bone->mode, engine::SkeletonUtilityBone::Mode::Follow);
    EXPECT_EQ(creature->eyeFollowCoroutine, 0);
}

TEST_F(AnimalTest, StoryHandOverDefaults) {
    TestCreature* creature = Make();
    int ready = 0, ended = 0;
    creature->GetReadyForStoryTime(nullptr, [&] { ++ready; });
    // No frame has passed, so the default answer comes inside the call.
    EXPECT_EQ(ready, 1);
    creature->ActivateShadow(false);  // no shadow template: nothing happens
    creature->ActivateAttachment({"food", "food", "Carrot"});
    creature->PlayAnimation("face/talk", true, AnimationTrack::TrackFace, nullptr);
    creature->AddOnStoryTimeEndCallback([&] { ended += 10; });
    // Replaces the callback added before it. The total of 1 proves both rules: 11 would mean that
    // both ran, and 2 that the second EndStoryTime called it again.
    creature->AddOnStoryTimeEndCallback([&] { ++ended; });
    creature->EndStoryTime();
    creature->EndStoryTime();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(Shown(creature, "food"), "");
    // The talk loop would go on forever by itself, so ending the story has to empty the face
    // track.
    auto face = creature->skeletonAnimation()->state()->GetCurrent(2);
    EXPECT_TRUE(!face || face->isEmptyAnimation());
}

TEST_F(AnimalTest, NeedStepsFollowTheActiveTime) {
    TestCreature* creature = Make("fox");
    // Two keys with nearly the same name: this one holds the row of the animal, the next one its
    // stage.
    SavedData::SetInt("Animal_fox_Unlocked", 8);
    SavedData::SetInt("Unlocked_Animal_fox", 4);  // adult of row 8: 600 s
    for (double r : {0.0, 0.5, 0.999}) {
        random->Push(r);
        creature->CalculateChangeValue();
        // With such a long active time the step is tiny, yet it stays at 1 for low, middle and
        // high random numbers, so needs still move.
        EXPECT_EQ(creature->changeValue, 1) << r;
    }
    SavedData::SetInt("Animal_cat_Unlocked", 1);
    TestCreature* cat = Make("cat");  // baby of row 1: 1 s
    random->Push(0.0);
    cat->CalculateChangeValue();
    // The random number spreads the step by a fifth around 100: 0.0 gives 80, 0.5 gives 100, and a
    // number just below 1 gives 120.
    EXPECT_EQ(cat->changeValue, 80);
    random->Push(0.999999);
    cat->CalculateChangeValue();
    EXPECT_EQ(cat->changeValue, 120);
    cat->needUpdateInterval = 5;  // longer than the active time: no division by zero
    random->Push(0.5);
    cat->CalculateChangeValue();
    EXPECT_EQ(cat->changeValue, 100);
}

TEST_F(AnimalTest, BadContentIsLoggedAndTheCreatureStillLivesInItsIdlePose) {
    SavedData::SetInt("Unlocked_Animal_ghost", 4);
    TestCreature* ghost = Make("ghost");
    EXPECT_TRUE(log.HasContaining("Animal \"ghost\": the skeleton \"fixture\" has no skin \"animals/ghost\""));
    int done = 0;
    // An unknown animation still completes within a frame, so a sequence waiting for it goes on.
    ghost->PlayAnimation("no/suchAnimation", false, AnimationTrack::TrackBody, [&] { ++done; });
    StepFrames(1, kStep);
    EXPECT_EQ(done, 1);
    ghost->PlayAnimation("idle/bodyFrontIdle01", true, AnimationTrack::TrackBody, nullptr);
    EXPECT_EQ(ghost->skeletonAnimation()->AnimationName(), "idle/bodyFrontIdle01");
    // Without its own skin the creature keeps the default one and can still play its idle loop.
    EXPECT_EQ(Shown(ghost, "body"), "default/body");
}

}  // namespace
