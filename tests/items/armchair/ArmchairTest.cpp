/*
 * Sleeping and swinging on a rocking armchair are checked, along with the tie between them: an
 * adult may swing the chair only while a kid sleeps in it. The fixture builds two sleep seats and
 * one swing place from an inline layout, and Start sends an animal to either action and collects
 * its outcomes in a vector. Some tests write activeAnimal or birdOnly straight into a slot to
 * reach a state without playing the visit. Others step frames until the body state, the parent or
 * the vector changes.
 */
#include <string>
#include <vector>

#include "creatures/ai/ObjectOfInterest.h"
#include "engine/animation/Animator.h"
#include "foundation/scene/SceneLayout.h"
#include "items/armchair/Armchair.h"
#include "items/armchair/ArmchairScene.h"
#include "items/framework/Rocker.h"
#include "tests/support/GrownFixture.h"

namespace {

using Body = GrownAnimal::ANIMAL_BODY_STATE;
using Stage = AnimalManager::AnimalStage;

class ArmchairTest : public GrownFixture {
protected:
    ArmchairTest() {
        manager = MakeManager();
        manager->SetAnimalStage("cat", Stage::Kid);
        manager->SetAnimalStage("fox", Stage::Adult);
        manager->SetAnimalStage("owl", Stage::Adult);
        // Sleep seat 0 has no stage limit, while seat 1 refuses adults. Both lie one unit from the
        // chair's middle along x with equal y and z, which the tie between distances in the first
        // test relies on.
        const SceneLayout layout(nlohmann::json::parse(R"({"armchair": {
            "position": [0, 0, 2],
            "sleepSlots": [{"offset": [-1, 1.5, -0.3]}, {"offset": [1, 1.5, -0.3], "adult": false}],
            "swingSlots": [{"offset": [2.6, 0, -1], "jumpIn": false}]}})"),
                                 "test layout");
        chair = BuildArmchair(layout, layout.root()["armchair"], nullptr);
        EXPECT_EQ(layout.errorCount(), 0);
        StepFrames(1);
    }

    // Both actions share one callback, so a test can compare how a sleep and a swing end. The
    // shared vector stays alive in the callback even when the caller starts again and overwrites
    // its own pointer.
    std::shared_ptr<std::vector<bool>> Start(GrownAnimal* animal, bool sleep) {
        auto results = std::make_shared<std::vector<bool>>();
        auto done = [results](GrownAnimal* who, bool ok) {
            results->push_back(ok);
            who->interactingItem = nullptr;
            AI(who).ActionEndEvent.Invoke();
        };
        if (sleep)
            chair->ActivateSleep(animal, done);
        else
            chair->ActivateSwing(animal, done);
        return results;
    }

    AnimalManager* manager;
    Armchair* chair;
};

TEST_F(ArmchairTest, SeatsFitTheStageAndKindAndSwingingNeedsASleepingKid) {
    Kid* kid = Make<Kid>("cat", {0, 0, -2});
    Adult* adult = Make<Adult>("fox", {0, 0, -2});
    Adult* bird = Make<Adult>("owl", {0, 0, -2});
    bird->animalType = AnimalData::AnimalType::Bird;
    EXPECT_FALSE(chair->CheckAvailability(adult, Armchair::ACTIVATE_SWING, true));  // nobody sleeps
    // Writing the slot is enough for the availability check to count a sleeper; the kid never
    // walks to the chair here.
    chair->sleepSlots[1].activeAnimal = kid;
    EXPECT_TRUE(chair->CheckAvailability(adult, Armchair::ACTIVATE_SWING, true));
    EXPECT_FALSE(chair->CheckAvailability(kid, Armchair::ACTIVATE_SWING, true));  // kids never swing it
    chair->sleepSlots[1].birdOnly = true;  // a kid in a birds' seat does not count
    EXPECT_FALSE(chair->CheckAvailability(adult, Armchair::ACTIVATE_SWING, true));
    chair->sleepSlots[1].birdOnly = false;
    chair->DeclareIntent(adult, Armchair::ACTIVATE_SWING);
    EXPECT_EQ(chair->swingSlots[0].intendedAnimal.get(), adult);
    // The only swing place is now reserved for the other adult. With true as the last argument the
    // reservation blocks the bird, with false it is ignored.
    EXPECT_FALSE(chair->CheckAvailability(bird, Armchair::ACTIVATE_SWING, true));
    EXPECT_TRUE(chair->CheckAvailability(bird, Armchair::ACTIVATE_SWING, false));
    chair->RemoveIntent(adult);
    // Seat 1 has to be free again, since the last row of the table below expects the kid to get
    // it.
    chair->sleepSlots[1].activeAnimal = nullptr;

    struct Case {
        bool birdOnly0;
        GrownAnimal* who;
        int seat;  // -1: none
    };
    // Seat 1 takes no adults; a birds-only seat 0 takes birds only.
    for (const Case& c : std::vector<Case>{{false, adult, 0}, {false, kid, 0}, {true, adult, -1}, {true, bird, 0}, {true, kid, 1}}) {
        chair->sleepSlots[0].birdOnly = c.birdOnly0;
        // Two rows show how the limits combine when seat 0 is for birds only. The adult fox gets
        // -1, as seat 0 wants a bird and seat 1 wants no adult; the kid is turned away from seat 0
        // as well but fits seat 1. CheckAvailability must agree with this choice in each row.
        SleepSlot* seat = chair->AvailableSeat(c.who, true);
        EXPECT_EQ(seat ? seat->ID : -1, c.seat) << c.who->animalKey << " birdOnly " << c.birdOnly0;
        EXPECT_EQ(chair->CheckAvailability(c.who, Armchair::ACTIVATE_SLEEP, true), c.seat >= 0);
    }
    chair->sleepSlots[0].birdOnly = false;
    // Equal distances: the lower index; a later seat only when strictly nearer.
    EXPECT_EQ(chair->NearestSeat(adult, chair->transform()->position())->ID, 0);
    // Moved 0.1 along x, the point is 0.9 from seat 1 and 1.1 from seat 0 on that axis.
    // NearestSeat returns seat 1 even for an adult, so unlike AvailableSeat it does not apply the
    // seat's stage limit.
    EXPECT_EQ(chair->NearestSeat(adult, chair->transform()->position() + engine::Vec3{0.1f, 0, 0})->ID, 1);
}

TEST_F(ArmchairTest, AKidRidesTheRockingChairWhileAnAdultSwingsItUntilTheKidWakes) {
    Kid* kid = Make<Kid>("cat", {-2, 0, 0});
    Adult* adult = Make<Adult>("fox", {3, 0, 1});
    engine::Transform* before = kid->transform()->parent();
    auto slept = Start(kid, true);
    ASSERT_TRUE(StepUntil([&] { return kid->bodyState() == Body::Sleeping; }, 600));
    EXPECT_EQ(kid->transform()->parent(), chair->armchairBodyTransform.get());
    // The swing below depends on this flag's state: started without a sleeping kid, it would be
    // over after a frame.
    EXPECT_TRUE(chair->isSleepingKid);
    auto swung = Start(adult, false);
    StepFrames(2);
    EXPECT_TRUE(chair->isSwinging);
    EXPECT_TRUE(chair->animator->GetBool("Swinging"));
    // A rocking chair passes through its middle again and again, so one sample of the angle could
    // be near zero. The largest absolute angle over 60 frames is kept instead.
    float widest = 0;
    auto* rocker = chair->GetComponent<Rocker>();
    for (int i = 0; i < 60; ++i) {
        StepFrames(1);
        widest = std::max(widest, std::abs(rocker->angle()));
    }
    EXPECT_GT(widest, 3);  // the chair rocks
    // A tap while the adult swings does nothing.
    chair->OnClickStart({0, 0, 0});
    chair->OnClickEnd({0, 0, 0});
    EXPECT_NE(chair->animator->currentStateName(), "SwingOnce");

    // Sleep lasts long, so time moves in steps of 0.1 seconds, up to 2000 seconds in all.
    ASSERT_TRUE(StepUntil([&] { return !slept->empty(); }, 20000, 0.1f));
    // The swing is ended by the kid's waking and not by its own clock, so it gets three more
    // frames to report after the sleeper has.
    StepFrames(3);
    EXPECT_EQ(*slept, std::vector<bool>{true});
    EXPECT_EQ(*swung, std::vector<bool>{true});  // the kid woke: the swing is over
    EXPECT_FALSE(chair->isSwinging);
    EXPECT_EQ(kid->transform()->parent(), before);
    EXPECT_FALSE(chair->swingSlots[0].activeAnimal);
}

TEST_F(ArmchairTest, ASwingWithoutASleepingKidEndsAtOnceAndAnInterruptedOneEndsNextFrameAsDone) {
    Adult* adult = Make<Adult>("fox", {3, 0, 1});
    Kid* kid = Make<Kid>("cat", {-2, 0, 0});
    chair->sleepSlots[0].activeAnimal = kid;  // counted as seated, but not asleep
    auto swung = Start(adult, false);
    StepFrames(1);
    // A swing with nothing to rock still reports success, so the caller cannot tell it from a full
    // one by the result.
    EXPECT_EQ(*swung, std::vector<bool>{true});
    chair->sleepSlots[0].activeAnimal = nullptr;

    auto slept = Start(kid, true);
    ASSERT_TRUE(StepUntil([&] { return kid->bodyState() == Body::Sleeping; }, 600));
    swung = Start(adult, false);
    StepFrames(2);
    ASSERT_TRUE(swung->empty());
    int answered = 0;
    // The swinger is interrupted gently and still reports true, while the sleeper interrupted
    // further down reports false. Callers that read the flag must not expect the two actions to
    // treat an interruption alike.
    adult->GetInterrupted(false, [&] { ++answered; });
    StepFrames(2);
    EXPECT_EQ(*swung, std::vector<bool>{true});
    EXPECT_EQ(answered, 1);
    EXPECT_TRUE(slept->empty());  // the kid sleeps on
    // The sleeper interrupted at once: it leaves the chair's rocking part and reports once.
    kid->GetInterrupted(true, [&] { ++answered; });
    StepSeconds(2);
    EXPECT_EQ(*slept, std::vector<bool>{false});
    EXPECT_EQ(answered, 2);
    EXPECT_NE(kid->transform()->parent(), chair->armchairBodyTransform.get());
    // No free swing place or seat: interrupted, never called back.
    auto refused = Start(adult, false);
    StepFrames(2);
    EXPECT_TRUE(refused->empty());
}

TEST_F(ArmchairTest, ATapRocksTheEmptyChairOnceUnlessTheFingerTravelled) {
    struct Case {
        std::vector<engine::Vec3> path;
        bool swings;
    };
    // The first path moves 20 units and counts as a tap, the second moves 50 and does not, so the
    // limit lies somewhere between them.
    for (const Case& c : std::vector<Case>{{{{0, 0, 0}, {20, 0, 0}}, true}, {{{0, 0, 0}, {50, 0, 0}}, false}}) {
        // The wait lets the swing of the previous case play out. Otherwise the second case could
        // still find SwingOnce running and fail for the wrong reason.
        StepSeconds(2);
        chair->OnClickStart(c.path.front());
        for (std::size_t i = 1; i < c.path.size(); ++i) chair->OnClickContinue(c.path[i]);
        chair->OnClickEnd(c.path.back());
        StepFrames(2);
        EXPECT_EQ(chair->animator->currentStateName() == "SwingOnce", c.swings);
    }
    StepSeconds(3);
    EXPECT_EQ(chair->animator->currentStateName(), "Idle");
    EXPECT_EQ(chair->GetPriority(), 51);
    // The chair offers its two actions as separate components, and their order is part of the
    // check: sleep first, then swing.
    const std::vector<ObjectOfInterest*> actions = chair->gameObject()->GetComponents<ObjectOfInterest>();
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0]->TargetString(), "ActivateSleep");
    EXPECT_EQ(actions[1]->TargetString(), "ActivateSwing");
}

}  // namespace
