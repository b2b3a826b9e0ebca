/*
 * Checks sleeping and eating as timed sequences of clips: a start, a loop and a stop or end. A
 * sleep is given as a span of clock seconds, and its callback receives whether it ran to its end
 * and the fraction slept. The order of that callback and the one passed to End depends on when and
 * how End is called, so the tests record both in one list. The right and left lists use different
 * clips, which makes the chosen side visible.
 */
#include <string>
#include <vector>

#include "creatures/animation/EatingController.h"
#include "creatures/animation/SleepController.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "tests/support/CreatureFixture.h"

namespace {

class SleepAndEatingTest : public CreatureFixture {
protected:
    static constexpr float kStep = 0.125f;
    SleepAndEatingTest() {
        object = MakeSkeletonObject("creature", "animals/cat");
        sleep = object->AddComponent<SleepController>();
        auto refs = [](const char* name) { return std::vector<WeightedAssetSound>{{{name, 1}, {}}}; };
        sleep->sleepStartRightRefs = refs("sleep/start");
        // The left side borrows food clips, so a clip name alone tells which side the sleep uses.
        sleep->sleepStartLeftRefs = refs("food/start");
        sleep->sleepRightRefs = refs("sleep/loop");
        sleep->sleepLeftRefs = refs("food/eat");
        sleep->sleepStopRightRefs = sleep->sleepStopLeftRefs = refs("sleep/stop");
        sleep->sleepActionRightRefs = sleep->sleepActionLeftRefs = refs("sleep/action");
        sleep->sleepTurnRightRefs = sleep->sleepTurnLeftRefs = refs("sleep/turn");
        sleep->Init();
    }
    // Sleep spans are given in whole seconds, so the fraction of the current second is dropped.
    long long Now() const { return static_cast<long long>(clock->UtcNowUnixSeconds()); }
    std::string Playing() { return object->GetComponent<engine::SkeletonAnimation>()->AnimationName(); }

    engine::GameObject* object;
    SleepController* sleep;
    std::vector<std::string> order;
};

TEST_F(SleepAndEatingTest, AFullSleepFallsAsleepLoopsWakesAndReportsOnce) {
    sleep->StartSleepFor({Now(), Now() + 3}, Direction::Right, [&](bool ok, float f) {
        order.push_back(std::string(ok ? "done " : "cut ") + std::to_string(f));
    });
    EXPECT_EQ(Playing(), "sleep/start");
    StepSeconds(1, kStep);
    EXPECT_EQ(Playing(), "sleep/loop");
    // Called during the loop, End starts the stop clip and its own callback comes first; the
    // sleep's callback follows with a result of cut.
    sleep->End(false, [&] { order.push_back("end"); });  // not yet stopping: wakes up now
    EXPECT_EQ(Playing(), "sleep/stop");
    StepSeconds(1, kStep);
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], "end");
    // Only the word is compared, since the fraction after it depends on how far the three seconds
    // had run.
    EXPECT_EQ(order[1].substr(0, 4), "cut ");
    EXPECT_FALSE(sleep->IsSleeping);

    order.clear();
    // The span began five seconds ago and ends in two, so the creature is shown already asleep.
    sleep->StartSleepFor({Now() - 5, Now() + 2}, Direction::Neutral, [&](bool ok, float f) {
        order.push_back(std::string(ok ? "done " : "cut ") + std::to_string(f));
    });
    // An earlier start skips falling asleep; Neutral sleeps on the Left lists.
    StepFrames(1, kStep);
    EXPECT_EQ(Playing(), "food/eat");
    StepSeconds(2.5, kStep);
    EXPECT_EQ(Playing(), "sleep/stop");
    // The sleep has run out and the stop clip is playing, so End only waits behind it. The order
    // is now the reverse of the first part: done comes before end.
    sleep->End(false, [&] { order.push_back("end"); });
    StepSeconds(1, kStep);
    EXPECT_EQ(order, (std::vector<std::string>{"done 1.000000", "end"}));
}

TEST_F(SleepAndEatingTest, TurnsSwitchSidesEveryEightSecondsByChance) {
    sleep->StartSleepFor({Now() - 1, Now() + 20}, Direction::Neutral, [&](bool ok, float) { order.push_back(ok ? "ok" : "cut"); });
    // The draws are scripted before the first frame, in the order they are used: 0.0 gives the
    // shortest wait, 8 s, and 0.1 is below the 0.5 that decides for a turn.
    random->Push(0.0);   // first action draw (8 s), then the turn chance below 0.5
    random->Push(0.1);
    StepSeconds(8.25, kStep);
    EXPECT_EQ(sleep->sleepDirection, Direction::Right);
    bool called = false;
    // Passing true ends the sleep inside the call without waiting for a clip. Both callbacks have
    // run when it returns, the one given here first.
    sleep->End(true, [&] { called = true; order.push_back("callback"); });
    EXPECT_TRUE(called);
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order, (std::vector<std::string>{"callback", "cut"}));
}

TEST_F(SleepAndEatingTest, EndingWithoutASleepCallsBackAtOnceAndZeroLengthSleepsCountAsWhole) {
    bool called = false;
    sleep->End(false, [&] { called = true; });
    EXPECT_TRUE(called);
    // Start and end are equal, so dividing by the length would be 0 / 0; such a sleep counts as
    // fully slept.
    sleep->data = {100, 100};
    EXPECT_FLOAT_EQ(sleep->FractionSlept(), 1);
    float fraction = -1;
    sleep->StartSleepFor({Now(), Now()}, Direction::Right, [&](bool, float f) { fraction = f; });
    EXPECT_EQ(Playing(), "sleep/stop");
    StepSeconds(1, kStep);
    EXPECT_FLOAT_EQ(fraction, 1);
}

TEST_F(SleepAndEatingTest, ASecondSleepEndsTheFirstAsCutShort) {
    std::vector<std::string> ends;
    sleep->StartSleepFor({Now(), Now() + 10}, Direction::Right, [&](bool ok, float) { ends.push_back(ok ? "1 ok" : "1 cut"); });
    // The first sleep must report before the second takes over, or its caller would never hear
    // back. The new one then runs to its normal end.
    sleep->StartSleepFor({Now(), Now() + 1}, Direction::Right, [&](bool ok, float) { ends.push_back(ok ? "2 ok" : "2 cut"); });
    EXPECT_TRUE(log.Has("Attempted to inititate a sleep cycle when there is an active one already!"));
    StepSeconds(3, kStep);
    EXPECT_EQ(ends, (std::vector<std::string>{"1 cut", "2 ok"}));
}

TEST_F(SleepAndEatingTest, EatingWaitsForTheStartAndTheFirstEndLoopEvenWithTimeZero) {
    auto* eating = object->AddComponent<EatingController>();
    eating->bodyFrontEatStartRefs = {{"food/start", 1}};
    eating->bodyFrontEatRefs = {{"food/eat", 1}};
    eating->bodyFrontEatEndRefs = {{"food/end", 1}};
    eating->Init();
    int done = 0;
    // A time of zero does not skip the sequence. Nothing is reported after 0.75 s, while the start
    // and eating clips still run, and the single callback arrives within the next half second.
    eating->StartEatFor(0, [&] { ++done; });
    StepSeconds(0.75, kStep);
    EXPECT_EQ(done, 0);
    StepSeconds(0.5, kStep);
    EXPECT_EQ(done, 1);
    auto* skeleton = object->GetComponent<engine::SkeletonAnimation>();
    eating->ActivateAttachment(skeleton, {"food", "food", "Carrot"});
    EXPECT_EQ(skeleton->skeleton()->FindSlot("food")->attachment()->path, "food/Carrot");
    eating->DeactivateAttachment(skeleton, {"food", "food", "Carrot"});
    // Taking the attachment away leaves the slot empty, so no food stays in view after the meal.
    EXPECT_EQ(skeleton->skeleton()->FindSlot("food")->attachment(), nullptr);
}

}  // namespace
