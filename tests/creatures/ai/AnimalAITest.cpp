/*
 * Checks how a creature's AI picks, starts, ends and abandons actions, using real frames and
 * scripted random draws. Most tests first switch the creature to manual control, so that it takes
 * no decision and uses up no scripted draw while the scene is set up. They then either hand
 * control back and call DecideNewAction, or start an action directly through SelectAction,
 * InvokeAction or a drop. Results are read from the current action, the body state, the item's
 * intents and entries, and the end events, which together show whether a start and its end were
 * paired.
 */
#include <gtest/gtest.h>

#include "creatures/ai/BehaviourSelector.h"
#include "creatures/ai/EmptyAction.h"
#include "engine/camera/Camera.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "tests/support/AIFixture.h"

namespace {

using Body = GrownAnimal::ANIMAL_BODY_STATE;
using Drive = GrownAnimal::ANIMAL_BEHAVIOUR_STATE;

class AnimalAITest : public AIFixture {};

TEST_F(AnimalAITest, SpeedAndRoamOffsetRules) {
    // Drawn speeds from 2.4 to 3.6, both ends included, are lowered by 0.6; values outside that
    // band stay as they are. So 3.6 gives 3.0 while 3.7 is kept.
    EXPECT_FLOAT_EQ(AnimalAI::AdjustDrawnSpeed(3.0f), 2.4f);
    EXPECT_FLOAT_EQ(AnimalAI::AdjustDrawnSpeed(3.7f), 3.7f);
    EXPECT_FLOAT_EQ(AnimalAI::AdjustDrawnSpeed(2.4f), 1.8f);
    EXPECT_FLOAT_EQ(AnimalAI::AdjustDrawnSpeed(3.6f), 3.0f);
    EXPECT_FLOAT_EQ(AnimalAI::AdjustDrawnSpeed(2.39f), 2.39f);
    EXPECT_FLOAT_EQ(AnimalAI::OverrideSpeed(0.1f), 2);
    EXPECT_FLOAT_EQ(AnimalAI::OverrideSpeed(0.5f), 3);
    EXPECT_FLOAT_EQ(AnimalAI::OverrideSpeed(7), 6);
    // A roam step is at least 3 long in x and keeps its sign: −2.9 becomes −3, −7 is untouched,
    // and 0 counts as positive.
    EXPECT_FLOAT_EQ(AnimalAI::RoamOffsetX(0.5f), 3);
    EXPECT_FLOAT_EQ(AnimalAI::RoamOffsetX(-2.9f), -3);
    EXPECT_FLOAT_EQ(AnimalAI::RoamOffsetX(0), 3);
    EXPECT_FLOAT_EQ(AnimalAI::RoamOffsetX(-7), -7);

    Adult* cat = MakeGrown("cat", OnFloor(0, 0));
    // Under AI control the creature could set a destination of its own and consume the draws
    // pushed below.
    cat->ChangeBehaviourState(Drive::Manual);
    // A speed argument of 0.5 goes through the override rule and gives 3. A negative one, as in
    // the calls below, asks for a random speed instead.
    ASSERT_TRUE(AI(cat)->SetDestination(OnFloor(10, 0), true, true, 0.5f));
    EXPECT_FLOAT_EQ(cat->navigationAgent->speed, 3);
    random->Push(0.5);  // 2 + 0.5 × 2 = 3 on a short walk, then lowered to 2.4
    ASSERT_TRUE(AI(cat)->SetDestination(OnFloor(10, 0), true, true, -1));
    EXPECT_FLOAT_EQ(cat->navigationAgent->speed, 2.4f);
    random->Push(0.5);  // 2 + 0.5 × 3.1 on a long one
    ASSERT_TRUE(AI(cat)->SetDestination(OnFloor(40, 0), true, true, -1));
    // The draw gives 2 + 1.55 = 3.55, which lies within the lowered band, so the walk runs at
    // 2.95.
    EXPECT_FLOAT_EQ(cat->navigationAgent->speed, 3.55f - 0.6f);
}

TEST_F(AnimalAITest, ALeftAloneCreatureRunsTheBestActionAndIsPaidOnSuccess) {
    ObjectOfInterest* toy = MakeAction("toy", 3, OOI_TYPE::GENERIC, 100, {{ANIMAL_NEEDS::FUN, 30}});
    toy->moveToObjectOnStart = true;
    Adult* cat = MakeGrown("cat", OnFloor(0, 0));
    cat->changeValue = 0;  // no drain while the test counts
    // The needs are given as energy, fun, a third one, then hunger. Fun at 40 is the lowest, and
    // the toy's 30 should bring it to 70.
    SetNeeds(cat, 80, 40, 80, 80);
    int ends = 0;
    AI(cat)->ActionEndEvent.Add([&] { ++ends; });
    StepFrames(1);
    EXPECT_EQ(AI(cat)->currentAction(), toy);
    EXPECT_EQ(cat->bodyState(), Body::Moving);
    ASSERT_EQ(ItemOf(toy)->intents.size(), 1u);  // declared by the decision
    ASSERT_TRUE(StepUntil([&] { return ItemOf(toy)->entries == 1; }, 600));
    // The intent lasts only for the walk; entering the item replaces it.
    EXPECT_TRUE(ItemOf(toy)->intents.empty());
    EXPECT_NEAR(cat->transform()->position().x, 3, 0.5f);
    ASSERT_TRUE(StepUntil([&] { return ends == 1; }, 600));
    EXPECT_EQ(cat->GetNeedValue(ANIMAL_NEEDS::FUN), 70);
    // After success nothing may still tie the creature to the toy: a callback left behind could
    // fire again for a later use.
    EXPECT_FALSE(toy->HasEndCallback(cat));
    EXPECT_EQ(cat->interactingItem, nullptr);
    EXPECT_EQ(AI(cat)->lastNonNullAction, toy);
}

TEST_F(AnimalAITest, WithNothingGoodEnoughItIdlesOrRoamsByTheDraw) {
    Adult* cat = MakeGrown("cat", OnFloor(0, 0));
    cat->ChangeBehaviourState(Drive::Manual);
    // The draw must be in the queue before control goes back to the AI, since the decision reads
    // it.
    random->PushInt(70);  // 70..99: idle
    cat->ChangeBehaviourState(Drive::AI);
    AI(cat)->DecideNewAction();
    EXPECT_EQ(cat->bodyState(), Body::Idle);
    EXPECT_EQ(AI(cat)->lastAction, nullptr);
    // Idling ends by itself within the frame limit, so an idle creature does not stay stuck.
    ASSERT_TRUE(StepUntil([&] { return cat->bodyState() != Body::Idle; }, 600));

    cat->ChangeBehaviourState(Drive::Manual);
    // Ends whatever followed the idle spell, so the second decision starts from a free creature.
    cat->GetInterrupted(true, nullptr);
    random->PushInt(69);  // below 70: roam
    random->Push({0.75, 0.5});  // dx = 10, dz = 0
    cat->ChangeBehaviourState(Drive::AI);
    AI(cat)->DecideNewAction();
    EXPECT_EQ(cat->bodyState(), Body::Moving);
    EXPECT_NEAR(cat->navigationAgent->destination().x, 10, 0.01f);
}

TEST_F(AnimalAITest, RoamingThatFindsNoPointLogsAndDecidesAgainNextFrame) {
    Adult* cat = MakeGrown("cat", OnFloor(0, 0));
    cat->ChangeBehaviourState(Drive::Manual);
    {
        // Refuses every point while it is in scope. The braces end its life before the next frame,
        // so the retry can find a destination.
        AreaAccessRule nowhere{[](GrownAnimal*, engine::Vec3) { return false; }};
        random->PushInt(0);
        cat->ChangeBehaviourState(Drive::AI);
        AI(cat)->DecideNewAction();
    }
    EXPECT_EQ(log.Count("AnimalAI - Random destination selection has failed too many times."), 1);
    // The failed search must not try again inside the same call, which could loop forever while no
    // point is allowed; the retry waits for the next frame.
    EXPECT_NE(cat->bodyState(), Body::Moving);
    StepFrames(1);
    EXPECT_TRUE(cat->bodyState() == Body::Moving || cat->bodyState() == Body::Idle);
}

TEST_F(AnimalAITest, AFailedWalkToAnItemCallsBackFalseOnceAndDropsTheIntent) {
    ObjectOfInterest* toy = MakeAction("toy", 3, OOI_TYPE::GENERIC, 100, {{ANIMAL_NEEDS::FUN, 30}});
    toy->moveToObjectOnStart = true;
    toy->pathingOffset = {200, 0, 0};  // far off the walkable floor: the path is partial
    Adult* cat = MakeGrown("cat", OnFloor(0, 0));
    cat->ChangeBehaviourState(Drive::Manual);
    SetNeeds(cat, 80, 40, 80, 80);
    cat->ChangeBehaviourState(Drive::AI);
    int ends = 0;
    AI(cat)->ActionEndEvent.Add([&] { ++ends; });
    AI(cat)->DecideNewAction();
    StepFrames(30);
    // At least one and not exactly one: under AI control the creature keeps deciding during these
    // 30 frames and may fail on the toy again.
    EXPECT_GE(ends, 1);
    EXPECT_TRUE(ItemOf(toy)->intents.empty());
    EXPECT_EQ(ItemOf(toy)->entries, 0);
    EXPECT_FALSE(toy->HasEndCallback(cat));
    EXPECT_TRUE(log.HasContaining("PathPartial"));

    // Directly: the action's caller hears false exactly once.
    cat->ChangeBehaviourState(Drive::Manual);
    cat->GetInterrupted(true, nullptr);
    int calls = 0;
    // Starts as true, so the final check passes only if the callback really delivered false.
    bool result = true;
    toy->InvokeAction(cat, [&](bool success) {
        ++calls;
        result = success;
    });
    StepFrames(5);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(result);
}

TEST_F(AnimalAITest, AnUnavailableItemAtPhaseTwoEndsWithFailureAndNoNeeds) {
    ObjectOfInterest* toy = MakeAction("toy", 1, OOI_TYPE::GENERIC, 100, {{ANIMAL_NEEDS::FUN, 30}});
    Adult* cat = MakeGrown("cat", OnFloor(0, 0));
    cat->ChangeBehaviourState(Drive::Manual);
    cat->changeValue = 0;
    cat->SetNeedValue(ANIMAL_NEEDS::FUN, 40);
    ItemOf(toy)->available = false;
    int calls = 0;
    // The toy is refused before it is entered, so the callback runs inside this call and no frame
    // has to pass before the count is read.
    toy->InvokeAction(cat, [&](bool success) {
        ++calls;
        EXPECT_FALSE(success);
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ItemOf(toy)->entries, 0);
    EXPECT_EQ(cat->GetNeedValue(ANIMAL_NEEDS::FUN), 40);
}

TEST_F(AnimalAITest, TwoCreaturesOnOneActionKeepTheirOwnCallbacks) {
    ObjectOfInterest* sofa = MakeAction("sofa", 1);
    ItemOf(sofa)->places = 2;
    Adult* cat = MakeGrown("cat", OnFloor(0, 0));
    Adult* dog = MakeGrown("dog", OnFloor(2, 0));
    for (Adult* a : {cat, dog}) a->ChangeBehaviourState(Drive::Manual);
    std::vector<std::string> heard;
    sofa->InvokeAction(cat, [&](bool s) { heard.push_back(std::string("cat ") + (s ? "yes" : "no")); });
    sofa->InvokeAction(dog, [&](bool s) { heard.push_back(std::string("dog ") + (s ? "yes" : "no")); });
    // Only the dog is put out. If callbacks were kept per action and not per creature, this would
    // also end or lose the cat's, which should be heard later as a success.
    ItemOf(sofa)->Interrupt(dog, false, nullptr);
    StepSeconds(1.5);
    EXPECT_EQ(heard, (std::vector<std::string>{"dog no", "cat yes"}));
}

TEST_F(AnimalAITest, SelectActionRunsWithoutIntentAndANullOneIsRefused) {
    Adult* cat = MakeGrown("cat", OnFloor(0, 0));
    cat->ChangeBehaviourState(Drive::Manual);
    AI(cat)->SelectAction(nullptr);
    EXPECT_EQ(log.Count("AnimalAI(cat_GROWN) - SelectAction given a null AIAction"), 1);

    ObjectOfInterest* toy = MakeAction("toy", 1);
    AI(cat)->SelectAction(toy);
    EXPECT_EQ(ItemOf(toy)->entries, 1);
    // An intent is declared by the AI's own decision; a direct selection goes straight to the
    // item.
    EXPECT_TRUE(ItemOf(toy)->intents.empty());
    EXPECT_EQ(AI(cat)->currentAction(), toy);

    // A locked action never starts, even for a creature dropped onto it.
    toy->LockAction(nullptr);
    // Locking also puts out the creature that was already using the item.
    EXPECT_EQ(cat->interactingItem, nullptr);
    EXPECT_FALSE(toy->CheckAvailability(cat, false));
    toy->UnlockAction(nullptr);
    EXPECT_TRUE(toy->CheckAvailability(cat, false));
}

TEST_F(AnimalAITest, AStoryPlaceholderKeepsTheAIFromDecidingUntilReplaced) {
    MakeAction("toy", 1);
    Adult* cat = MakeGrown("cat", OnFloor(0, 0));
    cat->ChangeBehaviourState(Drive::Manual);
    auto* placeholder = engine::GameObject::Create("Story")->AddComponent<EmptyAction>();
    // Set before AI control returns, because with no current action the creature would choose the
    // toy on its next update.
    AI(cat)->SetEmptyAction(placeholder);
    cat->ChangeBehaviourState(Drive::AI);
    StepFrames(10);
    EXPECT_EQ(AI(cat)->currentAction(), placeholder);
    EXPECT_EQ(cat->bodyState(), Body::None);
    // The placeholder has no score at all, so it must never be weighed against other actions.
    EXPECT_THROW(placeholder->CalculateUtility(cat), NotImplementedError);
    // An empty current action is what lets the AI decide again on the following frame.
    AI(cat)->SetCurrentAction(nullptr);
    StepFrames(1);
    EXPECT_NE(AI(cat)->currentAction(), placeholder);
}

TEST_F(AnimalAITest, NeedBubblesFollowTheDecision) {
    ObjectOfInterest* fridge = MakeAction("fridge", 1, OOI_TYPE::FOOD);
    house->rooms.front()->isActive = true;
    Adult* cat = MakeGrown("cat", OnFloor(0, 0));
    cat->ChangeBehaviourState(Drive::Manual);
    // Energy and hunger are both 0. Food comes before sleep as long as the room is active, so the
    // fridge is expected and the bubble shows the need behind it.
    SetNeeds(cat, 0, 50, 50, 0);
    cat->ChangeBehaviourState(Drive::AI);
    AI(cat)->DecideNewAction();
    EXPECT_EQ(AI(cat)->currentAction(), fridge);
    EXPECT_TRUE(cat->IsBubbleShowing());
}

}  // namespace

namespace {

TEST_F(AnimalAITest, ALateEndOfAReplacedActionLeavesTheCurrentOneRunning) {
    ObjectOfInterest* toy = MakeAction("toy", 1);
    ObjectOfInterest* sofa = MakeAction("sofa", 2);
    // The toy ends at 0.5 s and the sofa at 2 s. The checks at 1 s and 2.5 s therefore fall after
    // one end and after both.
    ItemOf(toy)->useTime = 0.5f;
    ItemOf(sofa)->useTime = 2;
    Adult* cat = MakeGrown("cat", OnFloor(0, 0));
    cat->ChangeBehaviourState(GrownAnimal::ANIMAL_BEHAVIOUR_STATE::Manual);
    int ends = 0;
    AI(cat)->ActionEndEvent.Add([&] { ++ends; });
    AI(cat)->SelectAction(toy);
    AI(cat)->SelectAction(sofa);  // the toy has not let go yet
    StepSeconds(1);
    EXPECT_EQ(ends, 1);  // the toy's end is heard...
    // An end may clear the current action only if it belongs to that action; otherwise the toy's
    // late end would free the creature in the middle of using the sofa.
    EXPECT_EQ(AI(cat)->currentAction(), sofa);  // ...but the sofa still runs
    StepSeconds(1.5);
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(AI(cat)->currentAction(), nullptr);
}

}  // namespace

namespace {

// Three actions share one item. At energy 91 sleep is left out and the first of the two equal
// actions wins; at 90 sleep is allowed and its base score of 60 beats 50.
TEST_F(AnimalAITest, ADropStartsTheBestDroppableActionSleepOnlyWhenTired) {
    ObjectOfInterest* nap = MakeAction("bed", 4, OOI_TYPE::SLEEP, 60);
    ObjectOfInterest* bounce = AddAction(ItemOf(nap), OOI_TYPE::GENERIC, 50);
    ObjectOfInterest* roll = AddAction(ItemOf(nap), OOI_TYPE::GENERIC, 50);
    ItemOf(nap)->places = 3;
    struct Case {
        int energy;
        AIAction* expected;
    };
    const Case cases[] = {{91, bounce}, {90, nap}};  // equal utilities: the first in component order
    for (const Case& c : cases) {
        Adult* cat = MakeGrown("cat", OnFloor(0, 0));
        cat->changeValue = 0;
        auto screen = [&] { return engine::Camera::main()->WorldToScreenPoint(cat->transform()->position()); };
        cat->OnDragStart(screen());
        // The drag takes hold only after a frame, and the drop needs the Dragging body asserted
        // below.
        StepFrames(1);
        ASSERT_EQ(cat->bodyState(), GrownAnimal::ANIMAL_BODY_STATE::Dragging);
        // Set just before the drop, with the drain switched off, because a single point decides
        // between the two cases.
        cat->SetNeedValue(ANIMAL_NEEDS::ENERGY, c.energy);
        cat->transform()->SetPosition(nap->transform()->position() + engine::Vec3{0, 0.5f, 0});
        cat->OnDragEnd(screen());
        EXPECT_EQ(AI(cat)->currentAction(), c.expected) << c.energy;
        EXPECT_EQ(cat->interactingItem.get(), ItemOf(nap)) << c.energy;
        // Takes the finished cat out of the scene before the next case creates another with the
        // same name.
        cat->gameObject()->SetActive(false);
    }

    // Locked by a story, none of them starts: the creature falls.
    for (ObjectOfInterest* action : {nap, bounce, roll}) action->LockAction(nullptr);
    Adult* dog = MakeGrown("dog", OnFloor(0, 0));
    auto screen = [&] { return engine::Camera::main()->WorldToScreenPoint(dog->transform()->position()); };
    dog->OnDragStart(screen());
    StepFrames(1);
    dog->transform()->SetPosition(nap->transform()->position() + engine::Vec3{0, 0.5f, 0});
    dog->OnDragEnd(screen());
    EXPECT_EQ(AI(dog)->currentAction(), nullptr);
    EXPECT_EQ(dog->bodyState(), GrownAnimal::ANIMAL_BODY_STATE::Falling);
    // One entry for each cat; the dog, dropped onto locked actions, adds none.
    EXPECT_EQ(ItemOf(nap)->entries, 2);
}

TEST_F(AnimalAITest, AnInterruptedWalkOffTheFloorWithNoMeshNearbyPutsTheCreatureAtTheOrigin) {
    Adult* cat = MakeGrown("cat", OnFloor(-10, 0));
    cat->ChangeBehaviourState(GrownAnimal::ANIMAL_BEHAVIOUR_STATE::Manual);
    bool heard = false, walked = true;
    cat->WalkTo(OnFloor(10, 0), [&](bool success) {
        heard = true;
        walked = success;
    });
    // Lets the walk get under way before the path is blocked.
    StepFrames(5);
    // A wall across the floor leaves the walk short of its goal.
    auto* wall = engine::GameObject::Create("Wall")->AddComponent<engine::NavMeshObstacle>();
    // Stretches 40 units in z at the origin, between the start at x = −10 and the goal at x = 10.
    wall->size = {1, 1, 40};
    // The agent needs a frame to notice the obstacle; the assertion then makes sure that the path
    // really is cut before the interrupt.
    StepFrames(1);
    ASSERT_NE(cat->navigationAgent->pathStatus(), engine::NavMeshPathStatus::PathComplete);
    cat->transform()->SetPosition({0, 40, 0});  // thrown far above the floor, in this very frame
    // No frame passes after the creature is moved, so the interrupt has to find a place for it at
    // a height with no walkable floor near.
    AI(cat)->InterruptMovement(true, nullptr);
    // Kept as the game always did: nowhere to warp to, so the origin.
    EXPECT_EQ(cat->transform()->position(), (engine::Vec3{0, 0, 0}));
    EXPECT_TRUE(heard);
    // The walk's caller still gets its one answer, a failure, although the creature was moved
    // elsewhere.
    EXPECT_FALSE(walked);
}

}  // namespace
