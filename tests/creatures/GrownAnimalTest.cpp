#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Time.h"
#include "engine/physics2d/Collider2D.h"
#include "items/food/Food.h"
#include "items/framework/ItemBase.h"
#include "tests/support/GrownFixture.h"

namespace {

using Body = GrownAnimal::ANIMAL_BODY_STATE;
using Drive = GrownAnimal::ANIMAL_BEHAVIOUR_STATE;

// Adds nothing to the fixture; the empty class only gives these tests a suite name of their own.
class GrownAnimalTest : public GrownFixture {};

// Interruptibility is decided by three things in turn: the drive, the item in use and the body
// state. The rows vary the body alone, and the steps after them change the drive and the item one
// at a time.
TEST_F(GrownAnimalTest, InterruptibilityFollowsDriverItemAndBody) {
    Adult* adult = Make<Adult>("cat");
    struct Row {
        Body body;
        bool drag, free;
    };
    // A drag is the stronger request: Jumping, Falling and Sleeping refuse a plain interruption
    // but yield to a drag. Eating and Dragging refuse even the drag, so only that harder case is
    // listed for them.
    const std::vector<Row> rows = {
        {Body::None, false, true},      {Body::Idle, false, true},      {Body::Moving, false, true},
        {Body::Animating, false, true}, {Body::Communicating, false, true},
        {Body::Jumping, false, false},  {Body::Jumping, true, true},    {Body::Falling, false, false},
        {Body::Falling, true, true},    {Body::Sleeping, false, false}, {Body::Sleeping, true, true},
        {Body::Eating, true, false},    {Body::Dragging, true, false},
    };
    for (const Row& row : rows) {
        adult->ChangeBodyState(row.body);
        EXPECT_EQ(adult->IsInterruptible(row.drag), row.free) << static_cast<int>(row.body) << " drag " << row.drag;
    }
    // Eating has just refused a drag in the table, yet under the Tutorial drive it accepts even a
    // plain request, so that drive overrules the body. Manual does the reverse and refuses
    // although the body is None.
    adult->ChangeBodyState(Body::Eating);
    adult->ChangeBehaviourState(Drive::Tutorial);
    EXPECT_TRUE(adult->IsInterruptible(false));
    adult->ChangeBodyState(Body::None);
    adult->ChangeBehaviourState(Drive::Manual);
    EXPECT_FALSE(adult->IsInterruptible(true));
    // The drive returns to AI and the body is still None, a pair that would accept, so the refusal
    // below can only come from the item.
    adult->ChangeBehaviourState(Drive::AI);
    auto* item = engine::GameObject::Create("item")->AddComponent<StubItem>();
    item->interruptible = false;
    adult->interactingItem = item;
    EXPECT_FALSE(adult->IsInterruptible(true));
}

TEST_F(GrownAnimalTest, BodyChangesAreAnnouncedBeforeStoringAndAFallEndIsRaisedOnce) {
    Adult* adult = Make<Adult>("cat");
    std::vector<std::string> seen;
    // The listener also reads the stored state during the call. "0>5 now 0" means that the change
    // to Falling was announced while bodyState() still gave None, so a listener can rely on seeing
    // the old state.
    adult->BodyStateChangeEvent.Add([&](Body from, Body to) {
        seen.push_back(std::to_string(static_cast<int>(from)) + ">" + std::to_string(static_cast<int>(to)) + " now " +
                       std::to_string(static_cast<int>(adult->bodyState())));
    });
    int fallEnds = 0;
    adult->FallEndEvent.Add([&] { ++fallEnds; });
    adult->ChangeBodyState(Body::Falling);
    // Repeating the current state is silent: five changes are requested but four are announced.
    // The fall end belongs to leaving Falling, so the later step from Idle to None must not raise
    // it again.
    adult->ChangeBodyState(Body::Falling);
    adult->ChangeBodyState(Body::None);
    adult->ChangeBodyState(Body::Idle);
    adult->ChangeBodyState(Body::None);
    EXPECT_EQ(seen, (std::vector<std::string>{"0>5 now 0", "5>0 now 5", "0>1 now 0", "1>0 now 1"}));
    EXPECT_EQ(fallEnds, 1);
}

TEST_F(GrownAnimalTest, TheFloorBandHoldsDepthAndLiftsToTheFloorOfTheUnclampedDepth) {
    // The start depth of 8 lies behind the back limit and the height of -5 below the floor, so a
    // single frame has to correct both.
    Adult* adult = Make<Adult>("cat", {1, -5, 8});
    StepFrames(1);
    const engine::Vec3 p = adult->transform()->position();
    EXPECT_FLOAT_EQ(p.z, HouseController::LIMIT_BOUNDS_BACK_Z);
    // Intended: the height comes from the depth before clamping.
    EXPECT_FLOAT_EQ(p.y, 8 * house->Y_POS_MULTIPLIER);
    EXPECT_FLOAT_EQ(p.x, 1);
    // At depth 0 the floor height is 0 times the multiplier, which is 0, so a height of 9 is above
    // it and must not be pulled down.
    adult->transform()->SetPosition({1, 9, 0});
    StepFrames(1);
    EXPECT_FLOAT_EQ(adult->transform()->position().y, 9);  // above the floor it stays
}

// Feeds the drag a finger position and a wanted depth separately, then lets it settle. Limits are
// tried one at a time: back, front, floor, right edge and left edge.
TEST_F(GrownAnimalTest, ADragFollowsTheFingerInsideTheDepthFloorAndAreaLimits) {
    auto* cameraObject = engine::GameObject::Create("camera");
    cameraObject->transform()->SetPosition({0, 0, -20});
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographicSize = 30;
    Adult* adult = Make<Adult>("cat", {0, 0, 0});
    adult->ChangeBodyState(Body::Dragging);
    struct Case {
        engine::Vec3 finger;
        float depth;
        engine::Vec3 expected;
    };
    const float back = HouseController::LIMIT_DRAG_BACK_Z, front = HouseController::LIMIT_DRAG_FRONT_Z;
    // In the third case the finger is at -30, but at depth 0.5 the floor lies at 0.5 times the
    // multiplier, and that height wins. In the fourth the finger's x of 40 is cut to 10 - 2.25 =
    // 7.75.
    const std::vector<Case> cases = {
        {{2, 6, 0}, 9, {2, 6, back}},                      // no deeper than 0.95
        {{-3, 2, 0}, -20, {-3, 2, front}},                 // no nearer than −7.75
        {{0, -30, 0}, 0.5f, {0, 0.5f * house->Y_POS_MULTIPLIER, 0.5f}},  // never below the floor
        {{40, 1, 0}, 0, {10 - 2.25f, 1, 0}},               // 2.25 inside the area's right edge
        {{-40, 1, 0}, 0, {-10 + 2.25f, 1, 0}},
    };
    for (const Case& c : cases) {
        adult->touchOffset = {0, 0, 0};
        adult->screenSpacePos = camera->WorldToScreenPoint(c.finger);
        // The screen depth moves from the touch point into the offset, as a finger has no depth of
        // its own. The sum of the two is still the full screen point of c.finger.
        adult->touchOffset.z = adult->screenSpacePos.z;
        adult->screenSpacePos.z = 0;
        adult->dragTargetZ = c.depth;
        // The creature is not put back between cases and starts from the previous result, so it
        // gets 400 rounds to come within 0.001 of the target. OnCameraUpdate is called by hand
        // after the frame step.
        for (int i = 0; i < 400; ++i) {
            StepFrames(1);
            adult->OnCameraUpdate();
        }
        const engine::Vec3 p = adult->transform()->position();
        EXPECT_NEAR(p.x, c.expected.x, 1e-3) << c.finger.x;
        EXPECT_NEAR(p.y, c.expected.y, 1e-3) << c.finger.y;
        EXPECT_NEAR(p.z, c.expected.z, 1e-3) << c.depth;
    }
}

// Releases the kid over a bed with competing options and checks which action the AI is handed.
// Tiredness decides whether the sleep option takes part at all.
TEST_F(GrownAnimalTest, ADropStartsTheStrictlyBestActionAndSleepsOnlyWhenTired) {
    auto* ground = engine::GameObject::Create("bed")->AddComponent<engine::BoxCollider2D>();
    ground->SetSize({6, 6});
    Kid* kid = Make<Kid>("cat", {0, 0, 0});
    int a = 0, b = 0, c = 0;
    // The actions are only identities: addresses of local ints cast to the pointer type. They may
    // be stored and compared but never dereferenced, since no AIAction lives there.
    auto* first = reinterpret_cast<AIAction*>(&a);
    auto* second = reinterpret_cast<AIAction*>(&b);
    auto* sleep = reinterpret_cast<AIAction*>(&c);
    // Availability and utility are passed as functions, so they are evaluated when asked for and
    // not when the option is built. The two defaults describe an option that accepts a drop and is
    // available.
    auto option = [](AIAction* action, int utility, bool isSleep, bool dropIn = true, bool available = true) {
        return DropOption{action, dropIn, isSleep, [available] { return available; }, [utility] { return utility; }};
    };
    struct Case {
        int energy;
        AIAction* expected;
    };
    // At 95 and 91 the sleep option is left out despite its utility of 40, and the tie at 10 goes
    // to the one listed first, because a later option must be strictly better. At 90 sleep joins
    // in and wins with 40. The two options worth 99 never win: one takes no drops, the other is
    // unavailable.
    for (const Case& run : std::vector<Case>{{95, first}, {91, first}, {90, sleep}, {20, sleep}}) {
        AI(kid).options = {option(first, 10, false), option(second, 10, false), option(sleep, 40, true),
                           option(second, 99, false, false), option(second, 99, false, true, false)};
        AI(kid).selected.clear();
        kid->SetNeedValue(ANIMAL_NEEDS::ENERGY, run.energy);
        kid->ChangeBehaviourState(Drive::AI);
        kid->OnDragStart({0, 0, 0});
        ASSERT_EQ(kid->bodyState(), Body::Dragging);
        // A drag borrows the creature: the drive turns Manual at the start, and the release
        // restores the former one. The cached drive must be None afterwards, or the next drag
        // would begin with a stale value.
        EXPECT_EQ(kid->behaviourState(), Drive::Manual);
        kid->OnDragEnd({0, 0, 0});
        ASSERT_EQ(AI(kid).selected.size(), 1u) << run.energy;
        EXPECT_EQ(AI(kid).selected[0], run.expected) << run.energy;
        EXPECT_EQ(kid->behaviourState(), Drive::AI);
        EXPECT_EQ(kid->cachedBehaviourState, Drive::None);
        EXPECT_TRUE(kid->animalMotor->collider->isTrigger());
        // The fake action never runs and so never ends, which leaves it to the test to clear the
        // body for the next energy value.
        kid->ChangeBodyState(Body::None);
    }
    // Nothing acceptable: the creature falls.
    AI(kid).options = {option(first, 50, false, false)};
    // Empties the record of the last run; otherwise the check for no selection would see the old
    // entry.
    AI(kid).selected.clear();
    kid->OnDragStart({0, 0, 0});
    kid->OnDragEnd({0, 0, 0});
    EXPECT_TRUE(AI(kid).selected.empty());
    EXPECT_EQ(kid->bodyState(), Body::Falling);
}

TEST_F(GrownAnimalTest, ATutorialCreatureNeedsTheItemFlagToBeDroppedIntoItems) {
    auto* ground = engine::GameObject::Create("bed")->AddComponent<engine::BoxCollider2D>();
    ground->SetSize({6, 6});
    Adult* adult = Make<Adult>("cat");
    int a = 0;
    auto* action = reinterpret_cast<AIAction*>(&a);
    // This option takes drops, is available and has a utility of 30, so the refusal below comes
    // from the tutorial alone.
    AI(adult).options = {DropOption{action, true, false, [] { return true; }, [] { return 30; }}};
    adult->ChangeBehaviourState(Drive::Tutorial);
    adult->OnDragStart({0, 0, 0});
    EXPECT_TRUE(house->draggedAnimals.empty());  // the tutorial's drag is not reported
    adult->OnDragEnd({0, 0, 0});
    EXPECT_TRUE(AI(adult).selected.empty());
    EXPECT_EQ(adult->bodyState(), Body::Falling);
    // Unlike a creature driven by the AI, this one is still under its own drive after the release,
    // and so remains in the tutorial.
    EXPECT_EQ(adult->behaviourState(), Drive::Tutorial);

    // Declared only now, so the first drag above ran without any tutorial permission. From here to
    // the end of the test the same creature and the same option give the opposite result: the drag
    // is reported and the drop is accepted.
    struct ItemDropsOn : Registered<ITutorialDrops> {
        bool ItemDragInEnabled() override { return true; }
        bool DoorDragInEnabled() override { return true; }
    } tutorialDrops;
    adult->ChangeBodyState(Body::None);
    adult->OnDragStart({0, 0, 0});
    EXPECT_EQ(house->draggedAnimals.size(), 1u);
    EXPECT_TRUE(house->isAdultBeingDragged);
    adult->OnDragEnd({0, 0, 0});
    EXPECT_EQ(AI(adult).selected.size(), 1u);
    EXPECT_TRUE(house->draggedAnimals.empty());
}

TEST_F(GrownAnimalTest, AThrowKeepsTheLastStepSpeedAndASlideFallsStraightDown) {
    Adult* adult = Make<Adult>("cat", {0, 3, 0});
    StepFrames(1);
    const float dt = engine::Time::deltaTime();
    for (bool lifted : {true, false}) {
        adult->ChangeBodyState(Body::Dragging);
        adult->transform()->SetPosition({0, 3, 0});
        // The throw speed is the last step divided by the frame time. From (-0.05, 3.02) to (0, 3)
        // the step is 0.05 to the right and 0.02 down, hence 0.05 / dt and -0.02 / dt. When the
        // last drag did not change the height, the same step must give no speed.
        adult->lastAnimalPos = {-0.05f, 3.02f, 0};
        adult->lastDragWasHeight = lifted;
        adult->OnDragCanceled({0, 0, 0});
        EXPECT_EQ(adult->bodyState(), Body::Falling);
        EXPECT_EQ(adult->animalMotor->state, AnimalMotor::MOTOR_STATE::Fall);
        const engine::Vec3 v = adult->animalMotor->rb->velocity();
        if (lifted) {
            EXPECT_NEAR(v.x, 0.05f / dt, 1e-2);
            EXPECT_NEAR(v.y, -0.02f / dt, 1e-2);
        } else {
            EXPECT_EQ(v, engine::Vec3::zero());
        }
        // Ends the fall at once, so that the second pass does not start with the motor still
        // falling from the first.
        adult->animalMotor->InterruptFall(true, nullptr);
    }
}

TEST_F(GrownAnimalTest, AWalkWithoutAPathReportsFailureOnceAndEndsTheMovement) {
    Adult* adult = Make<Adult>("cat");
    // With no path the walk can never arrive, so the failure has to come from the walk itself.
    // Three frames are stepped to catch a second answer as well as a missing one.
    AI(adult).pathOk = false;
    std::vector<bool> results;
    adult->WalkTo({3, 0, 1}, [&](bool ok) { results.push_back(ok); });
    StepFrames(3);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(adult->bodyState(), Body::None);
}

TEST_F(GrownAnimalTest, AWalkEndsByItsRulesOnArrival) {
    Adult* adult = Make<Adult>("cat");
    std::vector<bool> results;
    // Arrival: true, the body left moving for the caller's next activity.
    adult->WalkTo({3, 0, 1}, [&](bool ok) { results.push_back(ok); });
    // Arrival is triggered by hand instead of walking the distance. The stored movement callback
    // must be empty afterwards, or a later arrival would answer the same caller twice.
    AI(adult).Arrive(true);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(adult->bodyState(), Body::Moving);
    EXPECT_FALSE(AI(adult).movementCallback);
    // Without a callback the body stops.
    adult->WalkTo({3, 0, 1}, nullptr);
    AI(adult).Arrive(true);
    EXPECT_EQ(adult->bodyState(), Body::None);
    // The AI switched actions meanwhile: false, with the warning.
    results.clear();
    adult->WalkTo({3, 0, 1}, [&](bool ok) { results.push_back(ok); });
    int other = 0;
    // The walk began with no current action. Setting one before the arrival makes the two differ,
    // and the walk then counts as failed although the AI reports success.
    AI(adult).current = reinterpret_cast<AIAction*>(&other);
    AI(adult).Arrive(true);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_TRUE(log.Has("Caught walk callback with different actions. Old: null, New: action")) << log.Dump();
}

// A refused walk answers false and never reaches the AI, so the number of destinations shows which
// requests passed. The rule allows x below 5, which makes 9 the forbidden target and 1 the
// permitted one.
TEST_F(GrownAnimalTest, WalkAccessRulesOfKidsAndAdults) {
    AreaAccessRule leftOfFive{[](GrownAnimal*, engine::Vec3 p) { return p.x < 5; }};
    Kid* kid = Make<Kid>("cat");
    Adult* adult = Make<Adult>("fox");
    std::vector<bool> results;
    kid->WalkTo({9, 0, 1}, [&](bool ok) { results.push_back(ok); });
    EXPECT_TRUE(log.HasContaining("tried to access area unreachable by it")) << log.Dump();
    auto* food = engine::GameObject::Create("food")->AddComponent<Food>();
    // The same forbidden target is now accepted because the item in use is food. This walk is
    // still under way at the end, so the two false answers are the kid's first request and the
    // adult's first.
    kid->interactingItem = food;
    kid->WalkTo({9, 0, 1}, [&](bool ok) { results.push_back(ok); });
    EXPECT_EQ(AI(kid).destinations.size(), 1u);  // food may lie anywhere
    adult->WalkTo({9, 5, 2}, [&](bool ok) { results.push_back(ok); });
    adult->WalkTo({1, 5, 2}, nullptr);
    ASSERT_EQ(AI(adult).destinations.size(), 1u);
    EXPECT_NEAR(AI(adult).destinations[0].z, 2, 1e-4);
    EXPECT_EQ(results, (std::vector<bool>{false, false}));
}

TEST_F(GrownAnimalTest, NeedsDrainButASleeperKeepsItsEnergy) {
    Adult* adult = Make<Adult>("cat");
    // One step takes the change value from ENERGY and HUNGER and twice that from FUN and SOCIAL:
    // 50 - 3 = 47 and 50 - 6 = 44. Asleep, ENERGY stays at 47 while FUN drops on to 38.
    adult->changeValue = 3;
    for (ANIMAL_NEEDS need : {ANIMAL_NEEDS::ENERGY, ANIMAL_NEEDS::FUN, ANIMAL_NEEDS::SOCIAL, ANIMAL_NEEDS::HUNGER})
        adult->SetNeedValue(need, 50);
    adult->NeedStep();
    EXPECT_EQ(adult->GetNeedValue(ANIMAL_NEEDS::ENERGY), 47);
    EXPECT_EQ(adult->GetNeedValue(ANIMAL_NEEDS::FUN), 44);
    EXPECT_EQ(adult->GetNeedValue(ANIMAL_NEEDS::SOCIAL), 44);
    EXPECT_EQ(adult->GetNeedValue(ANIMAL_NEEDS::HUNGER), 47);
    adult->ChangeBodyState(Body::Sleeping);
    adult->NeedStep();
    EXPECT_EQ(adult->GetNeedValue(ANIMAL_NEEDS::ENERGY), 47);
    EXPECT_EQ(adult->GetNeedValue(ANIMAL_NEEDS::FUN), 38);
}

TEST_F(GrownAnimalTest, IdlingEndsTrueAfterItsTimeAndFalseWhenSomethingTakesOver) {
    Adult* adult = Make<Adult>("cat");
    std::vector<bool> results;
    adult->IdleInPlace(false, 0, [&](bool ok) { results.push_back(ok); }, false);
    EXPECT_EQ(adult->bodyState(), Body::Idle);
    StepSeconds(2);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(adult->bodyState(), Body::None);
    // Thirty seconds are far more than the test steps, so an answer within this time can only come
    // from the change to Moving.
    adult->IdleInPlace(true, 30, [&](bool ok) { results.push_back(ok); }, false);
    StepSeconds(0.5);
    adult->ChangeBodyState(Body::Moving);
    StepSeconds(2);
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
}

TEST_F(GrownAnimalTest, AnIdlingStopsTheMomentTheBodyLeavesIdle) {
    Adult* adult = Make<Adult>("cat");
    std::vector<std::string> heard;
    // Tags an answer with the name of its idling, so that one list shows who answered, with what
    // and in which order.
    auto idle = [&](const char* name) {
        return [&heard, name](bool ok) { heard.push_back(std::string(name) + (ok ? " true" : " false")); };
    };
    // Left for a walk: answered at once, not at the next animation end.
    adult->IdleInPlace(true, 30, idle("a"), false);
    StepSeconds(0.2);
    adult->ChangeBodyState(Body::Moving);
    EXPECT_EQ(heard, std::vector<std::string>{"a false"});
    // Back to idling within the same animation: the first idling stays ended, the new one runs its time.
    adult->IdleInPlace(false, 0.5f, idle("b"), false);
    StepSeconds(0.1);
    // The second idling still has about 0.4 of its 0.5 seconds left. Starting the third answers it
    // with false before the call returns, so the list is checked without stepping a frame.
    adult->IdleInPlace(false, 0, idle("c"), false);
    EXPECT_EQ(heard, (std::vector<std::string>{"a false", "b false"}));
    StepSeconds(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"a false", "b false", "c true"}));
    EXPECT_EQ(adult->bodyState(), Body::None);
    // An interruption of plain idling frees the body at once.
    adult->IdleInPlace(true, 30, idle("d"), false);
    int interrupted = 0;
    adult->GetInterrupted(false, [&] { ++interrupted; });
    EXPECT_EQ(interrupted, 1);
    EXPECT_EQ(adult->bodyState(), Body::None);
    // Stepping on after the interruption shows that the ended idling stays silent: its single
    // false was already given.
    StepSeconds(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"a false", "b false", "c true", "d false"}));
}

TEST_F(GrownAnimalTest, AReplacedJumpReportsFalseAndTheBodyStaysJumpingUntilTheNewOneLands) {
    Adult* adult = Make<Adult>("cat");
    std::vector<std::string> heard;
    adult->Jump({3, 0, 0}, -1, -1, false, JumpLandingType::Instant,
                [&](bool ok) { heard.push_back(ok ? "first true" : "first false"); }, nullptr, "", "");
    StepSeconds(0.2);
    // The second jump starts 0.2 seconds into the first. Ending the first must not free the body,
    // since the new jump already owns it; the body becomes None only when that one lands.
    adult->Jump({-3, 0, 0}, -1, -1, true, JumpLandingType::Instant,
                [&](bool ok) { heard.push_back(ok ? "second true" : "second false"); }, nullptr, "", "");
    EXPECT_EQ(heard, std::vector<std::string>{"first false"});
    EXPECT_EQ(adult->bodyState(), Body::Jumping);
    ASSERT_TRUE(StepUntil([&] { return heard.size() == 2; }, 1200));
    EXPECT_EQ(heard.back(), "second true");
    EXPECT_EQ(adult->bodyState(), Body::None);
}

TEST_F(GrownAnimalTest, AnInterruptedFallOrDragAnswersEveryCallerOnceAndFreesTheBody) {
    auto* floor = engine::GameObject::Create("floor")->AddComponent<engine::BoxCollider>();
    // The box is 0.2 high and centred at -0.1, which puts its upper face at height 0, the floor
    // height for depth 0.
    floor->SetSize({60, 0.2f, 60});
    floor->transform()->SetPosition({0, -0.1f, 0});
    floor->gameObject()->SetTag("Floor");
    Adult* adult = Make<Adult>("cat", {0, 3, 0});
    StepFrames(1);
    int fallEnds = 0;
    adult->FallEndEvent.Add([&] { ++fallEnds; });
    std::vector<std::string> heard;
    auto track = [&heard](const char* name) { return [&heard, name] { heard.push_back(name); }; };
    auto landed = [&] {
        return StepUntil([&] { return adult->animalMotor->state == AnimalMotor::MOTOR_STATE::Idle; }, 600);
    };

    // Two gentle interruptions of a fall: both at the landing, which then starts no idling.
    adult->lastAnimalPos = adult->transform()->position();
    adult->FallToFloor();
    // The first argument separates the two kinds of interruption: false waits until the creature
    // has come down, true answers before the call returns. Waiting callers are kept in order, and
    // a second one does not replace the first.
    adult->GetInterrupted(false, track("first"));
    adult->GetInterrupted(false, track("second"));
    EXPECT_TRUE(heard.empty());
    ASSERT_TRUE(landed());
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(adult->bodyState(), Body::None);
    EXPECT_EQ(fallEnds, 1);

    // An instant one in mid-air: at once, and the body is not left falling with nothing moving it.
    heard.clear();
    adult->transform()->SetPosition({0, 3, 0});
    adult->FallToFloor();
    adult->GetInterrupted(true, track("instant"));
    EXPECT_EQ(heard, std::vector<std::string>{"instant"});
    EXPECT_EQ(adult->bodyState(), Body::None);

    // A gentle one while the finger holds the creature waits for the fall after the release.
    heard.clear();
    adult->OnDragStart({0, 0, 0});
    ASSERT_EQ(adult->bodyState(), Body::Dragging);
    adult->GetInterrupted(false, track("held"));
    StepFrames(5);
    EXPECT_TRUE(heard.empty());
    adult->OnDragEnd({0, 0, 0});
    ASSERT_TRUE(landed());
    EXPECT_EQ(heard, std::vector<std::string>{"held"});
    EXPECT_EQ(adult->bodyState(), Body::None);

    // Dropped into a slot and flying there: an instant one fails the flight, answers and frees the body.
    heard.clear();
    adult->OnDragStart({0, 0, 0});
    adult->OnDragEnd({0, 0, 0});
    // The release found nothing to drop into and started a fall. That fall is ended and the body
    // set back to Dragging by hand, which is the state in which DropInto takes over.
    adult->animalMotor->InterruptFall(true, nullptr);
    adult->ChangeBodyState(Body::Dragging);
    auto* item = engine::GameObject::Create("item")->AddComponent<StubItem>();
    adult->interactingItem = item;
    // Noting the item's interrupt count inside the callback proves the order: the item is told
    // first, then the flight fails, and then the waiting callers are answered.
    adult->DropInto({5, 1, 0}, [&](bool ok) {
        heard.push_back(std::string(ok ? "flight true" : "flight false") + " after item interrupts " +
                        std::to_string(item->interrupts));
    }, 1);
    adult->GetInterrupted(false, track("gentle"));
    adult->GetInterrupted(true, track("story"));
    EXPECT_EQ(heard, (std::vector<std::string>{"flight false after item interrupts 1", "gentle", "story"}));
    // Lets go of the item, so the next interruption concerns only the drag.
    adult->interactingItem = nullptr;
    EXPECT_EQ(adult->bodyState(), Body::None);
    EXPECT_TRUE(log.Has("AnimalMotor - Instant drag interruption not implemented."));

    // Held and taken at once with nobody to carry on: still Dragging until the finger lets go.
    heard.clear();
    adult->OnDragStart({0, 0, 0});
    adult->GetInterrupted(true, track("taken"));
    EXPECT_EQ(heard, std::vector<std::string>{"taken"});
    // Answering the caller does not end the drag, because the finger still holds the creature. The
    // release then makes it fall, with its drive back at AI.
    EXPECT_EQ(adult->bodyState(), Body::Dragging);
    adult->OnDragEnd({0, 0, 0});
    EXPECT_EQ(adult->bodyState(), Body::Falling);
    EXPECT_EQ(adult->behaviourState(), Drive::AI);
}

TEST_F(GrownAnimalTest, InterruptingAnItemActionWaitsForTheItemAndTheActionEnd) {
    Adult* adult = Make<Adult>("cat");
    auto* item = engine::GameObject::Create("item")->AddComponent<StubItem>();
    adult->interactingItem = item;
    adult->ChangeBodyState(Body::Idle);
    int done = 0;
    // With an item in use the request goes to the item, and the answer waits for the action's end.
    // The event is raised twice to show that the waiting callback is used up by the first.
    adult->GetInterrupted(false, [&] { ++done; });
    EXPECT_EQ(item->interrupts, 1);
    EXPECT_EQ(done, 0);
    AI(adult).ActionEndEvent.Invoke();
    AI(adult).ActionEndEvent.Invoke();
    EXPECT_EQ(done, 1);
    // A sleeper: the sleep's end and the action's end, in either order.
    adult->Sleep(60, nullptr);
    StepSeconds(1);
    done = 0;
    // An action end raised before the request must not count towards it. Only the one raised
    // afterwards, together with the end of the sleep, may release the answer.
    AI(adult).ActionEndEvent.Invoke();
    adult->GetInterrupted(true, [&] { ++done; });
    EXPECT_EQ(done, 0);
    AI(adult).ActionEndEvent.Invoke();
    StepSeconds(1);
    EXPECT_EQ(done, 1);
}

TEST_F(GrownAnimalTest, AnInstantlyInterruptedMealStillCallsBackOnce) {
    Adult* adult = Make<Adult>("cat");
    int meals = 0;
    // The meal's callback carries no result, so its caller is told once even when the meal is cut
    // short. Two seconds are stepped to catch a late second call.
    adult->EatFood("Apple", [&] { ++meals; });
    EXPECT_EQ(adult->bodyState(), Body::Eating);
    int done = 0;
    adult->GetInterrupted(true, [&] { ++done; });
    StepSeconds(2);
    EXPECT_EQ(meals, 1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(adult->bodyState(), Body::None);
}

TEST_F(GrownAnimalTest, AStoryTakesTheCreatureOnceAndGivesItBackOnTheFloorOfTheHouse) {
    Adult* adult = Make<Adult>("cat", {30, 2, 1});
    std::vector<std::string> locked;
    // Records which creature keys get locked. It holds only a reference, so the list has to be
    // declared before it in order to outlive it.
    struct Machines : Registered<IMachineLock> {
        explicit Machines(std::vector<std::string>& taken) : locked(taken) {}
        void LockFromMachine(const std::string& key) override { locked.push_back(key); }
        std::vector<std::string>& locked;
    } machines{locked};
    // The creature stands at x = 30, outside this rule, so the end of the story cannot leave it
    // where it is and has to use the default spot.
    AreaAccessRule leftOfTwenty{[](GrownAnimal*, engine::Vec3 p) { return p.x < 20; }};
    // Taken while a finger drags it: the story does not wait, and the drag stops counting.
    adult->OnDragStart({0, 0, 0});
    ASSERT_EQ(house->draggedAnimals.size(), 1u);
    int ready = 0;
    adult->GetReadyForStoryTime(nullptr, [&] { ++ready; });
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(adult->behaviourState(), Drive::Manual);
    EXPECT_EQ(adult->bodyState(), Body::None);
    EXPECT_TRUE(house->draggedAnimals.empty());
    EXPECT_EQ(locked, std::vector<std::string>{"cat"});
    int ended = 0;
    adult->AddOnStoryTimeEndCallback([&] { ++ended; });
    adult->EndStoryTime();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(adult->behaviourState(), Drive::AI);
    const engine::Vec3 p = adult->transform()->position();
    EXPECT_FLOAT_EQ(p.x, HouseController::defaultAnimalSpawnPos.x);
    // The height is worked out from the depth of the spawn position, not taken from its y, so that
    // the creature stands on the floor.
    EXPECT_FLOAT_EQ(p.y, HouseController::defaultAnimalSpawnPos.z * house->Y_POS_MULTIPLIER);
}

}  // namespace
