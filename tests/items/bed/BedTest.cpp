/*
 * Checks the Bed as a place to sleep, for kids and adults, and to bounce, for adults only, along
 * with its taps, its scene building and its drop hints. The fixture sets up two places, where the
 * first is both a sleep slot and a jump slot, so much of the testing is about one use of a place
 * closing the other. Timed tests go through RunToEnd, which steps frames until the completion is
 * heard and then a little longer to catch a repeat. The tap and hint tests call the input methods
 * directly and read the animator, the pillows or the house's hint pool.
 */
#include <string>
#include <vector>

#include "creatures/registry/AnimalParameters.h"
#include "engine/animation/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/animation/AnimatorController.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "foundation/scene/SceneLayout.h"
#include "creatures/ai/ObjectOfInterest.h"
#include "house/hints/SlotHint.h"
#include "items/bed/Bed.h"
#include "items/bed/BedScene.h"
#include "items/bed/PillowBouncer.h"
#include "tests/support/GrownFixture.h"

namespace {

using Body = GrownAnimal::ANIMAL_BODY_STATE;
using Stage = AnimalManager::AnimalStage;

class BedTest : public GrownFixture {
protected:
    // With the bed at (0, 0, 2) the places lie at x -1 and 1, at height 0.5. Several tests depend
    // on this symmetry, above all the one about ties.
    BedTest() {
        manager = MakeManager();
        manager->SetAnimalStage("cat", Stage::Kid);
        manager->SetAnimalStage("fox", Stage::Adult);
        manager->SetAnimalStage("owl", Stage::Adult);
        engine::GameObject* object = MakeSkeletonObject("Bed", "animals/cat");
        object->transform()->SetPosition({0, 0, 2});
        bed = object->AddComponent<Bed>();
        // Two places, 1 left and 1 right of the bed; only the first can be bounced on.
        for (int i = 0; i < 2; ++i) {
            SleepSlot slot;
            slot.ID = i;
            slot.positionOffset = {i == 0 ? -1.0f : 1.0f, 0.5f, 0};
            slot.canSleepKid = slot.canSleepAdult = true;
            slot.dropIn = true;
            slot.animationName = "sleep/loop";
            bed->sleepSlots.push_back(slot);
        }
        JumpSlot jump;
        // The jump slot has the ID and the offset of the first sleep slot, because both describe
        // the same place: a creature bouncing here keeps adult sleepers out, and a sleeper keeps
        // bouncers out.
        jump.ID = 0;
        jump.positionOffset = {-1, 0.5f, 0};
        jump.canJumpAdult = true;
        jump.jumpIn = true;
        jump.animationName = "idle/bodyFrontIdle01";
        // The bounce test listens for this name on the bed's own skeleton, so the two have to be
        // changed together.
        jump.jumpAnimationName = "jump/bounce";
        bed->jumpSlots.push_back(jump);
        StepFrames(1);
    }

    /// Runs an entry to its end; returns the completions heard.
    std::vector<bool> RunToEnd(GrownAnimal* animal, bool sleep, double* seconds = nullptr) {
        // The callback refers to this local list, so no completion may arrive after the method has
        // returned.
        std::vector<bool> results;
        int frames = 0;
        // The creature's interactingItem is left alone here, which lets a test see that the bed
        // itself does not clear it.
        auto done = [&results, animal](GrownAnimal* who, bool ok) {
            EXPECT_EQ(who, animal);
            results.push_back(ok);
        };
        if (sleep)
            bed->ActivateSleep(animal, done);
        else
            bed->ActivateJump(animal, done);
        EXPECT_TRUE(StepUntil([&] { return ++frames, !results.empty(); }, 20000, 0.1f));
        // Taken before the extra second below, so the reported time ends at the first completion.
        if (seconds) *seconds = frames * 0.1;
        // A second completion would land in the list during this time and fail the comparison with
        // a single result.
        StepSeconds(1, 0.1f);
        return results;
    }

    AnimalManager* manager;
    Bed* bed;
};

TEST_F(BedTest, AvailabilityByKindPlaceAndIntent) {
    Kid* kid = Make<Kid>("cat", {0, 0, -2});
    Adult* adult = Make<Adult>("fox", {0, 0, -2});
    Adult* other = Make<Adult>("owl", {0, 0, -2});
    EXPECT_TRUE(bed->CheckAvailability(kid, Bed::ACTIVATE_SLEEP, true));
    EXPECT_FALSE(bed->CheckAvailability(kid, Bed::ACTIVATE_JUMP, true));  // kids never bounce
    EXPECT_TRUE(bed->CheckAvailability(adult, Bed::ACTIVATE_JUMP, true));
    EXPECT_FALSE(bed->CheckAvailability(adult, "ActivateSomething", true));
    EXPECT_FALSE(bed->CheckAvailability(nullptr, Bed::ACTIVATE_SLEEP, true));

    // An adult bouncing on place 0 takes that place; the other stays for sleepers.
    bed->jumpSlots[0].activeAnimal = adult;
    // With place 1 closed to adults, only place 0 is left, so the refusals that follow can only be
    // due to the fox bouncing there.
    bed->sleepSlots[1].canSleepAdult = false;
    EXPECT_FALSE(bed->CheckAvailability(other, Bed::ACTIVATE_SLEEP, true));
    EXPECT_FALSE(bed->CheckAvailability(other, Bed::ACTIVATE_JUMP, true));
    // A kid ignores the jump side, so place 0's sleep slot still counts for it.
    bed->sleepSlots[1].canSleepKid = false;
    EXPECT_TRUE(bed->CheckAvailability(kid, Bed::ACTIVATE_SLEEP, true));
    bed->jumpSlots[0].activeAnimal = nullptr;
    bed->sleepSlots[1].canSleepAdult = true;

    // Intents: reserved places count as taken for others only when intents are honoured.
    bed->DeclareIntent(adult, Bed::ACTIVATE_SLEEP);
    bed->DeclareIntent(kid, Bed::ACTIVATE_SLEEP);
    // Places are reserved in the order in which the creatures declare: the fox came first and
    // holds 0, the kid gets 1.
    EXPECT_EQ(bed->sleepSlots[0].intendedAnimal.get(), adult);
    EXPECT_EQ(bed->sleepSlots[1].intendedAnimal.get(), kid);
    EXPECT_FALSE(bed->CheckAvailability(other, Bed::ACTIVATE_SLEEP, true));
    EXPECT_TRUE(bed->CheckAvailability(other, Bed::ACTIVATE_SLEEP, false));
    // A creature's own reservation does not count against it.
    EXPECT_TRUE(bed->CheckAvailability(adult, Bed::ACTIVATE_SLEEP, true));
    bed->RemoveIntent(adult);
    EXPECT_FALSE(bed->sleepSlots[0].intendedAnimal);
    // The slot's offset is (-1, 0.5, 0): the pair carries its x and a 0, not the height.
    EXPECT_EQ(bed->GetSlotPositionOffset(other, Bed::ACTIVATE_SLEEP), (std::pair<float, float>{-1, 0}));
}

TEST_F(BedTest, TheNearestFreePlaceWinsAndATieGoesToTheLowerIndex) {
    const engine::Vec3 bedPos = bed->transform()->position();
    // The height matches the slots and each place is 1 away, so only the index can decide.
    EXPECT_EQ(bed->NearestFreePlace(bedPos + engine::Vec3{0, 0.5f, 0}), 0);  // exactly between the two
    // At x 0.2 the right place is 0.8 away along x and the left one 1.2; the height difference is
    // the same for both.
    EXPECT_EQ(bed->NearestFreePlace(bedPos + engine::Vec3{0.2f, 0, 0}), 1);
    Adult* adult = Make<Adult>("fox");
    bed->sleepSlots[1].activeAnimal = adult;
    // From x 3 the right place would be nearer, 2 against 4, but it is occupied and must be passed
    // over.
    EXPECT_EQ(bed->NearestFreePlace(bedPos + engine::Vec3{3, 0, 0}), 0);
    // Place 0 now counts as taken although its sleep slot is empty. The result -1 means that no
    // place is free and must not be used as an index.
    bed->jumpSlots[0].activeAnimal = adult;
    EXPECT_EQ(bed->NearestFreePlace(bedPos), -1);
}

TEST_F(BedTest, ADroppedKidSleepsItsTimeWhereItLandedAndReportsOnce) {
    // At x 1.5 the kid is 0.5 from the right place and 2.5 from the left one, so it should land on
    // the right.
    Kid* kid = Make<Kid>("cat", {1.5f, 2, 0});
    kid->ChangeBodyState(Body::Dragging);
    double seconds = 0;
    const std::vector<bool> results = RunToEnd(kid, true, &seconds);
    EXPECT_EQ(results, std::vector<bool>{true});
    const double base = AnimalParameters().GetSleepTime("cat");
    // Here the count begins with the drop, so the fall is included. A base of 10 s allows 7 to 15
    // s.
    EXPECT_GE(seconds, 0.8 * base - 1);
    EXPECT_LE(seconds, 1.2 * base + 3);  // plus the wake-up animation
    // It flew into the nearer (right) place and stays there: the slot has no jump.
    EXPECT_NEAR(kid->transform()->position().x, 1, 0.05);
    EXPECT_FALSE(bed->sleepSlots[1].activeAnimal);
    // The bed leaves this set when the stay ends; clearing it falls to whoever handles the
    // completion.
    EXPECT_EQ(kid->interactingItem.get(), bed);
}

TEST_F(BedTest, SleepTimesSpreadOverPointEightToOnePointTwoOfTheSleepTime) {
    Adult* adult = Make<Adult>("fox", {-1, 0, -2});
    const double base = AnimalParameters().GetSleepTime("fox");
    // Started at opposite extremes so that the first run replaces both.
    double shortest = 1e9, longest = 0;
    for (int i = 0; i < 6; ++i) {
        double seconds = 0;
        RunToEnd(adult, true, &seconds);
        shortest = std::min(shortest, seconds);
        longest = std::max(longest, seconds);
    }
    EXPECT_GE(shortest, 0.8 * base - 1);
    EXPECT_LE(longest, 1.2 * base + 3);
    // The allowed range is 0.4 of the base wide, so this asks six draws to spread over more than
    // an eighth of it. With a base of 100 s that is more than 5 s between shortest and longest. If
    // the draw is even, six values fall closer together only about once in 6000 runs.
    EXPECT_GT(longest - shortest, 0.05 * base);  // drawn, not fixed
}

TEST_F(BedTest, AnAdultBouncesThreeToSixTimesAndAPlaceWithoutJumpInBouncesFive) {
    Adult* adult = Make<Adult>("fox", {-1, 0, -2});
    int bounces = 0;
    // The listener sits on the bed's skeleton, not the fox's, and stays attached for both runs, so
    // the counter has to be reset between them.
    bed->skeletonAnimation->state()->start.Add([&](engine::TrackEntry& entry) {
        if (entry.animationName() == "jump/bounce") ++bounces;
    });
    // Noted before the run, since the fox is expected back near this x afterwards.
    const engine::Vec3 before = adult->transform()->position();
    EXPECT_EQ(RunToEnd(adult, false), std::vector<bool>{true});
    EXPECT_GE(bounces, 3);
    EXPECT_LE(bounces, 6);
    EXPECT_NEAR(adult->transform()->position().x, before.x, 0.6);  // jumped back off

    // Without a jump in, the number of bounces is fixed, which is why the check below is exact and
    // not a range.
    bed->jumpSlots[0].jumpIn = false;
    bounces = 0;
    EXPECT_EQ(RunToEnd(adult, false), std::vector<bool>{true});
    EXPECT_EQ(bounces, 5);
}

TEST_F(BedTest, InterruptingASleeperEndsTheInteractionOnceAndCallsBack) {
    Kid* kid = Make<Kid>("cat", {-1, 0, -2});
    std::vector<bool> results;
    bed->ActivateSleep(kid, [&](GrownAnimal* who, bool ok) {
        results.push_back(ok);
        // What the action does at its end.
        who->interactingItem = nullptr;
        AI(who).ActionEndEvent.Invoke();
    });
    ASSERT_TRUE(StepUntil([&] { return kid->bodyState() == Body::Sleeping; }, 600));
    int interrupted = 0;
    // No frame limit is set on the answer itself: the three seconds that follow cover both the bed
    // letting go and the interrupter hearing back.
    kid->GetInterrupted(true, [&] { ++interrupted; });
    StepSeconds(3);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(interrupted, 1);
    // Both places are checked, so the result does not depend on which one the kid had chosen.
    EXPECT_FALSE(bed->sleepSlots[0].activeAnimal);
    EXPECT_FALSE(bed->sleepSlots[1].activeAnimal);

    // A creature the bed does not hold: logged, and the caller still hears back.
    int answered = 0;
    // The kid was released above, so the bed no longer holds it. The count is read without
    // stepping a frame, so the answer must come during the call.
    bed->Interrupt(kid, true, [&] { ++answered; });
    EXPECT_EQ(answered, 1);
    EXPECT_TRUE(log.Has("Bed - The given Animal is not active inside a Slot.")) << log.Dump();
}

TEST_F(BedTest, NoFreePlaceInterruptsTheCreatureAndNeverCallsBack) {
    Adult* adult = Make<Adult>("fox");
    Adult* other = Make<Adult>("owl");
    // One owl in both slots is enough, since a slot only has to be occupied to be refused.
    bed->sleepSlots[0].activeAnimal = other;
    bed->sleepSlots[1].activeAnimal = other;
    int calls = 0;
    bed->ActivateSleep(adult, [&](GrownAnimal*, bool) { ++calls; });
    // The jump slot itself is empty, but it belongs to place 0, where the owl is sleeping, so
    // bouncing is refused too.
    bed->ActivateJump(adult, [&](GrownAnimal*, bool) { ++calls; });
    StepSeconds(1);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(adult->interactingItem);
}

TEST_F(BedTest, ATapBouncesAPillowUnlessTheFingerTravelled) {
    auto* animator = bed->gameObject()->AddComponent<engine::Animator>();
    // The controller has a single state and no transitions, so nothing uses up a trigger: once set
    // it stays set and can be read after the tap.
    animator->SetController(engine::AnimatorController::Parse(
        R"({"parameters": [{"name": "Click_0", "type": "trigger"}, {"name": "Click_1", "type": "trigger"}],
            "states": [{"name": "Idle", "length": 1.0, "loop": true}]})",
        "test pillows"));
    bed->animator = animator;
    bed->pillowCount = 2;
    // Either trigger counts, because the test does not fix which of the two pillows is chosen.
    auto anyTrigger = [&] { return animator->GetBool("Click_0") || animator->GetBool("Click_1"); };
    struct Case {
        std::vector<engine::Vec3> path;
        bool bounces;
    };
    // What matters is the length of the path, not the distance between its ends: 10 + 10 = 20 is
    // still a tap, while 30 out and 30 back make 60 although the finger ends where it began. A
    // path of exactly 50 is already too long.
    for (const Case& c : std::vector<Case>{{{{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, true},
                                           {{{0, 0, 0}, {30, 0, 0}, {0, 0, 0}}, false},   // 60 in total
                                           {{{0, 0, 0}, {50, 0, 0}}, false}}) {            // exactly 50
        // A trigger left over from the case before would otherwise be read as a bounce in this
        // one.
        animator->ResetTrigger("Click_0");
        animator->ResetTrigger("Click_1");
        bed->OnClickStart(c.path.front());
        // The last point is passed here and again to OnClickEnd, which adds no distance to the
        // path.
        for (std::size_t i = 1; i < c.path.size(); ++i) bed->OnClickContinue(c.path[i]);
        bed->OnClickEnd(c.path.back());
        EXPECT_EQ(anyTrigger(), c.bounces) << c.path.size();
    }
    // The last case left both triggers unset, so a still finger that sets none shows that this
    // type does not use the pillow triggers.
    bed->clickAnimType = Bed::ClickAnimationType::ITEM_BOUNCE;
    bed->OnClickStart({0, 0, 0});
    bed->OnClickEnd({0, 0, 0});
    EXPECT_FALSE(anyTrigger());
}

TEST_F(BedTest, TheSceneBedHasItsPlacesAndATapBouncesAPillow) {
    // The second sleep slot gives neither kid nor adult, so the check on it below is about the
    // default.
    const SceneLayout layout(nlohmann::json::parse(R"({"bed": {
        "position": [4, -2, 0.5],
        "sleepSlots": [{"offset": [-1, 1.4, 0], "kid": true, "adult": false}, {"offset": [1, 1.4, 0]}],
        "jumpSlots": [{"offset": [-1, 1.4, 0], "jumpIn": false}],
        "pillows": [[-1.5, 1.4, 0], [0.5, 1.4, 0]]}})"),
                             "test layout");
    Bed* scene = BuildBed(layout, layout.root());
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(layout.errorCount(), 0);
    ASSERT_EQ(scene->sleepSlots.size(), 2u);
    EXPECT_FALSE(scene->sleepSlots[0].canSleepAdult);
    EXPECT_TRUE(scene->sleepSlots[1].canSleepAdult);
    EXPECT_FALSE(scene->jumpSlots[0].jumpIn);
    EXPECT_EQ(scene->pillowCount, 2);
    // Its two actions, by their entry names, with the needs they answer.
    const std::vector<ObjectOfInterest*> actions = scene->gameObject()->GetComponents<ObjectOfInterest>();
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0]->TargetString(), "ActivateSleep");
    EXPECT_EQ(actions[0]->GetObjectType(), OOI_TYPE::SLEEP);
    EXPECT_EQ(actions[1]->TargetString(), "ActivateJump");
    EXPECT_EQ(actions[0]->item(), scene);
    StepFrames(1);
    auto* pillows = scene->GetComponent<PillowBouncer>();
    ASSERT_EQ(pillows->pillows.size(), 2u);
    // Each pillow is measured against its own resting height, noted before the tap.
    const float rest0 = pillows->pillows[0]->localPosition().y, rest1 = pillows->pillows[1]->localPosition().y;
    scene->OnClickStart({0, 0, 0});
    scene->OnClickEnd({0, 0, 0});
    float highest = 0;
    for (int i = 0; i < 20; ++i) {
        StepFrames(1);
        // The highest rise of either pillow is kept, since which one hops is left open and the
        // peak may fall on any frame.
        highest = std::max({highest, pillows->pillows[0]->localPosition().y - rest0,
                            pillows->pillows[1]->localPosition().y - rest1});
    }
    EXPECT_GT(highest, 0.2f);  // one of them hopped
    StepSeconds(1);
    // The hop must leave no lasting shift: a second later both pillows are back within 0.001.
    EXPECT_NEAR(pillows->pillows[0]->localPosition().y, rest0, 1e-3);
    EXPECT_NEAR(pillows->pillows[1]->localPosition().y, rest1, 1e-3);
    // A layout without a bed entry must give no bed at all.
    EXPECT_EQ(BuildBed(SceneLayout(nlohmann::json::object(), "empty"), nlohmann::json::object()), nullptr);
}

TEST_F(BedTest, DropHintsShowOverFittingPlacesWhileATiredCreatureIsDragged) {
    // The camera and the picture are there so that the bed's renderer counts as visible, which is
    // asserted further down before any hint is looked at.
    auto* camera = engine::GameObject::Create("camera")->AddComponent<engine::Camera>();
    camera->gameObject()->SetTag("MainCamera");
    camera->orthographicSize = 10;
    camera->transform()->SetPosition({0, 0, -10});
    auto* picture = bed->gameObject()->AddComponent<engine::SpriteRenderer>();
    picture->SetSprite(engine::Sprite::Create("items/bed", nullptr, {0, 0, 600, 320}));
    bed->renderer = picture;
    // This leaves place 0 as the only one that should get a hint for a kid.
    bed->sleepSlots[1].canSleepKid = false;
    // The hints come from the house's pool, over the bed's places.
    auto shownOnBed = [&] {
        std::vector<engine::Vec3> at;
        // The pool belongs to the whole house, so hints that are inactive or tied to another item
        // are left out. The local position is collected because it is compared directly with the
        // slot's offset.
        for (const auto& hint : house->slotHints)
            if (hint && hint->IsHintActive() && hint->item.get() == bed->transform())
                at.push_back(hint->transform()->localPosition());
        return at;
    };
    Kid* kid = Make<Kid>("cat");
    StepFrames(2);
    ASSERT_TRUE(bed->renderer && bed->renderer->isVisible());
    kid->SetNeedValue(ANIMAL_NEEDS::ENERGY, 95);
    kid->OnDragStart({0, 0, 0});
    StepFrames(2);
    EXPECT_TRUE(shownOnBed().empty());  // not tired
    // The drag goes on without a new start, so the bed must notice the changed need while the
    // creature is still held.
    kid->SetNeedValue(ANIMAL_NEEDS::ENERGY, 60);
    StepFrames(2);
    // Only the place a kid may sleep in, once.
    EXPECT_EQ(shownOnBed(), std::vector<engine::Vec3>{bed->sleepSlots[0].positionOffset});
    kid->OnDragCanceled({0, 0, 0});
    // Cleared by hand, as only the kid was told that the drag is over; the frames that follow then
    // run without a drag.
    house->isFluffinBeingDragged = false;
    StepFrames(2);
    EXPECT_TRUE(shownOnBed().empty());
    EXPECT_FALSE(bed->hintsShown);
}

}  // namespace
