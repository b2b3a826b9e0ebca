/*
 * Drives a stroller through kids sleeping in it and an adult rocking it, stepping the engine by
 * hand. The constructor builds it from a small layout, and Start launches either action and
 * collects each reported ending. Rocking depends on sleeping: a kid must have reached the Sleeping
 * state before an adult may start. The tests therefore wait for that state first, and compare the
 * whole list of endings so that a second report would show.
 */
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "foundation/scene/SceneLayout.h"
#include "items/stroller/Stroller.h"
#include "items/stroller/StrollerScene.h"
#include "tests/support/GrownFixture.h"

namespace {

using Body = GrownAnimal::ANIMAL_BODY_STATE;
using Stage = AnimalManager::AnimalStage;

class StrollerTest : public GrownFixture {
protected:
    StrollerTest() {
        manager = MakeManager();
        manager->SetAnimalStage("cat", Stage::Kid);
        manager->SetAnimalStage("fox", Stage::Adult);
        manager->SetAnimalStage("owl", Stage::Kid);
        // Neither sleeping place takes adults. The first takes any kid, by jumping or by being
        // dropped; the second takes only birds, which here means the owl.
        const SceneLayout layout(nlohmann::json::parse(R"({"stroller": {"position": [0, 0, 2],
            "sleepSlots": [{"offset": [0, 1.4, -0.2], "kid": true, "adult": false, "jumpIn": true, "dropIn": true},
                           {"offset": [0.5, 1.4, -0.2], "kid": true, "adult": false, "birdOnly": true}],
            "swingSlots": [{"offset": [2, 0, -1]}]}})"),
                                 "test layout");
        stroller = BuildStroller(layout, layout.root()["stroller"], nullptr);
        EXPECT_EQ(layout.errorCount(), 0);
        StepFrames(1);
    }
    template <class Entry>
    std::shared_ptr<std::vector<bool>> Start(Entry entry, GrownAnimal* animal) {
        // Shared with the callback, because the action ends many frames later and some tests drop
        // the returned list at once.
        auto results = std::make_shared<std::vector<bool>>();
        (stroller->*entry)(animal, [results](GrownAnimal* who, bool ok) {
            results->push_back(ok);
            // The item is released before the end event fires, so listeners find an animal that is
            // no longer busy. The list is filled even when no animal is passed.
            if (who) who->interactingItem = nullptr;
            if (who) AI(who).ActionEndEvent.Invoke();
        });
        return results;
    }
    int SwingsOver(float seconds) {
        int swings = 0;
        bool was = false;
        // Twenty frames of 0.05 s make a second, so four seconds are 80 frames.
        for (int frame = 0; frame < seconds * 20; ++frame) {
            StepFrames(1, 0.05f);
            const bool swinging = stroller->animator->currentStateName() == "Swing";
            // Only the change into the state counts, so a swing lasting many frames is one, and so
            // are swings that follow without leaving the state.
            if (swinging && !was) ++swings;
            was = swinging;
        }
        return swings;
    }
    AnimalManager* manager;
    Stroller* stroller;
};

TEST_F(StrollerTest, ADroppedKidSleepsAndJumpsOutInFrontAndOnlyThenMayAnAdultRock) {
    Kid* kid = Make<Kid>("cat", {-3, 0, 0});
    Adult* adult = Make<Adult>("fox", {3, 0, 0});
    EXPECT_FALSE(stroller->CheckAvailability(adult, Stroller::ACTIVATE_SWING, true)) << "no kid sleeps";
    EXPECT_FALSE(stroller->CheckAvailability(adult, Stroller::ACTIVATE_SLEEP, true)) << "no place takes adults";
    // The cat's intent holds the first place, which leaves the owl the bird-only one; removing it
    // frees the place for the drop below.
    stroller->DeclareIntent(kid, Stroller::ACTIVATE_SLEEP);
    Kid* other = Make<Kid>("owl", {-3, 0, 0});
    EXPECT_EQ(stroller->FreeSleepSlot(other, true), &stroller->sleepSlots[1]) << "a reservation keeps only its own place";
    stroller->RemoveIntent(kid);

    // A kid being dragged enters by the drop, so the state must be set before the sleep is
    // started.
    kid->ChangeBodyState(Body::Dragging);
    auto results = Start(&Stroller::ActivateSleep, kid);
    ASSERT_TRUE(StepUntil([&] { return kid->bodyState() == Body::Sleeping; }, 600));
    EXPECT_EQ(kid->transform()->parent(), stroller->parentingTransform.get()) << "it rides in the basket";
    EXPECT_TRUE(stroller->CheckAvailability(adult, Stroller::ACTIVATE_SWING, true));
    ASSERT_TRUE(StepUntil([&] { return !results->empty(); }, 6000, 0.1f));
    EXPECT_EQ(*results, std::vector<bool>{true});
    EXPECT_NE(kid->transform()->parent(), stroller->parentingTransform.get());
    // The stroller stands at z = 2 and smaller z is in front of it, so the kid lands
    // DROP_RETURN_DEPTH nearer.
    EXPECT_NEAR(kid->transform()->position().z, 2 - Stroller::DROP_RETURN_DEPTH, 0.2);

    // A kid in the bird-only place does not count for rocking.
    engine->DestroyImmediate(kid->gameObject());
    // The owl is put into its place directly; with the cat destroyed, it is the only occupant
    // left.
    stroller->sleepSlots[1].activeAnimal = other;
    EXPECT_FALSE(stroller->CheckAvailability(adult, Stroller::ACTIVATE_SWING, true));
}

TEST_F(StrollerTest, AnAdultRocksTwoToFourSwingsWithAPushEachAndATapSwingsOnlyAnIdlePramOnce) {
    EXPECT_EQ(SwingsOver(1), 0);
    stroller->OnClickStart({});
    stroller->OnClickEnd({});
    EXPECT_EQ(SwingsOver(4), 1);

    // The number of swings is random, so the bounds are checked over three visits, each with new
    // animals.
    for (int visit = 0; visit < 3; ++visit) {
        SCOPED_TRACE(visit);
        Kid* kid = Make<Kid>("cat", {-3, 0, 0});
        Adult* adult = Make<Adult>("fox", {3, 0, 0});
        auto sleeping = Start(&Stroller::ActivateSleep, kid);
        ASSERT_TRUE(StepUntil([&] { return kid->bodyState() == Body::Sleeping; }, 600));
        auto rocking = Start(&Stroller::ActivateSwing, adult);
        stroller->OnClickStart({});
        stroller->OnClickEnd({});  // the adult rocks: the tap does nothing
        bool was = false;
        int swings = 0;
        ASSERT_TRUE(StepUntil([&] {
            const bool swinging = stroller->animator->currentStateName() == "Swing";
            if (swinging && !was) ++swings;
            was = swinging;
            return !rocking->empty();
        }, 600, 0.05f));
        EXPECT_EQ(*rocking, std::vector<bool>{true});
        // The animator stays in its state throughout the visit, so the separate pushes can only be
        // read from pushes(). A second run would mean that the tap had got through.
        EXPECT_EQ(swings, 1) << "one run of the swing state";
        EXPECT_GE(stroller->pushes(), Stroller::MIN_SWINGS);
        EXPECT_LE(stroller->pushes(), Stroller::MAX_SWINGS);
        // The kid is woken before it is destroyed, so that its sleep still reports false and its
        // place is free for the next visit.
        kid->GetInterrupted(true, nullptr);
        StepFrames(2);
        EXPECT_EQ(*sleeping, std::vector<bool>{false});
        engine->DestroyImmediate(kid->gameObject());
        engine->DestroyImmediate(adult->gameObject());
    }
}

TEST_F(StrollerTest, InterruptingTheRockerStopsTheSwingAndEndsItOnce) {
    Kid* kid = Make<Kid>("cat", {-3, 0, 0});
    Adult* adult = Make<Adult>("fox", {3, 0, 0});
    Start(&Stroller::ActivateSleep, kid);
    ASSERT_TRUE(StepUntil([&] { return kid->bodyState() == Body::Sleeping; }, 600));
    auto rocking = Start(&Stroller::ActivateSwing, adult);
    StepSeconds(0.8f);
    int answered = 0;
    adult->GetInterrupted(false, [&] { ++answered; });
    // Six more seconds are longer than a late ending would need to show up as a second entry.
    StepSeconds(6);
    EXPECT_EQ(*rocking, std::vector<bool>{false});
    EXPECT_EQ(answered, 1);
    EXPECT_NE(stroller->animator->currentStateName(), "Swing");
}

}  // namespace
