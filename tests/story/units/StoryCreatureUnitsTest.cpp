/*
 * Checks the story units that move creatures, make them interact or turn their eyes, with the
 * house's answers replaced by handlers the test sets. The fixture supplies one grown creature and
 * one baby, binds either to a unit's "Animal" port and compares heights with the house's own floor
 * function. Handlers record their arguments and choose when to call back and with what result, so
 * failures, repeated callbacks and waiting can be staged. Marks then show whether the flow went
 * on, and how often.
 */
#include <gtest/gtest.h>

#include "creatures/BabyAnimal.h"
#include "creatures/GrownAnimal.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "house/HouseController.h"
#include "story/units/creature/FollowWithEyesUntilStoryTimeUnit.h"
#include "story/units/motion/JumpAction.h"
#include "story/units/motion/TeleportStoryTimeUnit.h"
#include "tests/story/units/StoryGraphRunner.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using storytest::Bound;
using storytest::Marks;

namespace {

// Answers an interruption inside the call itself, so a unit that waits for it needs no frame step.
// An empty callback is accepted.
class StoryKid : public GrownAnimal {
public:
    std::string GetAnimalKey() override { return animalKey; }
    void GetInterrupted(bool, Callback callback) override {
        if (callback) callback();
    }
};

// Same immediate interruption as StoryKid; eating and sleeping are empty so that neither starts a
// routine during a test.
class StoryBaby : public BabyAnimal {
public:
    std::string GetAnimalKey() override { return animalKey; }
    void GetInterrupted(bool, Callback callback) override {
        if (callback) callback();
    }
    void StartEating(Food*) override {}
    void StartSleeping() override {}
};

class StoryCreatureUnitsTest : public testsupport::EngineTest {
protected:
    // The runner member is constructed before this body, so its services and house parts are in
    // place when the creatures are created.
    StoryCreatureUnitsTest() {
        kid = GameObject::Create("Kid")->AddComponent<StoryKid>();
        baby = GameObject::Create("Baby")->AddComponent<StoryBaby>();
    }
    // Binds the animal to the port "Animal", passed as its engine::Object base, for use as Run's
    // third argument.
    static std::vector<Bound> With(Animal* animal) {
        return {{"Animal", "Animal", FlowValue(static_cast<engine::Object*>(animal))}};
    }
    // Expected heights come from the house's own function of z, so these tests do not depend on
    // the floor's actual shape.
    static float Floor(float z) { return HouseController::GetFloorYFromZStatic(z); }

    storytest::StoryGraphRunner runner;
    StoryKid* kid = nullptr;
    StoryBaby* baby = nullptr;
};

}  // namespace

TEST_F(StoryCreatureUnitsTest, TeleportStandsGrownCreaturesOnTheFloorAndOthersJustAboveIt) {
    struct Case {
        bool grownCreature;
        bool warps;
        float height;
    };
    // A warped agent stands exactly on the floor; a baby, or a failed warp, 0.18 above it.
    for (Case c : {Case{true, true, 0}, Case{true, false, 0.18f}, Case{false, true, 0.18f}}) {
        std::vector<Vec3> warped;
        // Stands in for the agent: on success it moves the creature itself, on failure it leaves
        // the placing to the unit. It captures loop locals by reference, so it is valid for this
        // pass alone and is replaced at the start of the next.
        runner.parts.warpAgent = [&](Animal* animal, Vec3 p) {
            warped.push_back(p);
            if (c.warps) animal->transform()->SetPosition(p);
            return c.warps;
        };
        Animal* animal = c.grownCreature ? static_cast<Animal*>(kid) : baby;
        // Marks pile up over runs; clearing them lets each case expect exactly one "done".
        Marks().clear();
        // The target's height of 7 must be ignored: with z = 2 the creature ends at Floor(2), or
        // at Floor(2) + 0.18.
        runner.Run("TeleportStoryTimeUnit", {{"Target", {3, 7, 2}}}, With(animal));
        EXPECT_EQ(Marks(), (std::vector<std::string>{"done"}));
        Vec3 p = animal->transform()->position();
        EXPECT_FLOAT_EQ(p.x, 3);
        EXPECT_FLOAT_EQ(p.y, Floor(2) + c.height) << c.grownCreature << c.warps;
        EXPECT_FLOAT_EQ(p.z, 2);
        // The baby must be placed without any warp being asked for.
        EXPECT_EQ(warped.size(), c.grownCreature ? 1u : 0u);
    }
}

TEST_F(StoryCreatureUnitsTest, FailedJumpsAndWalksStillGoOnOnce) {
    std::vector<std::string> calls;
    runner.parts.jump = [&](Animal*, Vec3 target, float time, float height, IStoryCreatureMoves::Result done) {
        calls.push_back("jump " + std::to_string(time) + " " + std::to_string(height));
        // Reports failure twice on purpose. The single "done" expected below shows that the unit
        // goes on after a failure and ignores the second report.
        done(false);
        done(false);
    };
    // Both start at values the test does not expect, so the checks below fail if the handler is
    // not called.
    float walkSpeed = 0;
    bool walkAnimates = true;
    runner.parts.walkTo = [&](Animal*, Vec3, IStoryCreatureMoves::Result done, bool animate, bool, float speed) {
        walkSpeed = speed;
        walkAnimates = animate;
        done(false);
    };
    runner.Run("JumpStoryTimeUnit", {{"Target", {1, 0, 1}}}, With(kid));
    EXPECT_EQ(Marks(), (std::vector<std::string>{"done"}));
    // With no time or height given, the unit hands on -1 for both; std::to_string prints six
    // decimals.
    EXPECT_EQ(calls, (std::vector<std::string>{"jump -1.000000 -1.000000"}));
    Marks().clear();
    runner.Run("MoveStoryTimeUnit", {{"Target", {1, 0, 1}}, {"Speed", 0.5}, {"Do Animate?", false}}, With(kid));
    EXPECT_EQ(Marks(), (std::vector<std::string>{"done"}));
    EXPECT_FLOAT_EQ(walkSpeed, 0.5f);
    EXPECT_FALSE(walkAnimates);
    EXPECT_TRUE(log.HasContaining("the walk failed; the story goes on")) << log.Dump();
}

TEST_F(StoryCreatureUnitsTest, OnlyGrownCreaturesJumpOrWalk) {
    int jumps = 0;
    runner.parts.jump = [&](Animal*, Vec3, float, float, IStoryCreatureMoves::Result done) {
        ++jumps;
        done(true);
    };
    // The baby is turned away before the jump handler is reached. Here the flow stops, with no
    // mark, unlike a failed jump, after which it goes on.
    runner.Run("JumpStoryTimeUnit", {{"Target", {1, 0, 1}}}, With(baby));
    EXPECT_EQ(jumps, 0);
    EXPECT_TRUE(Marks().empty());
    EXPECT_TRUE(log.HasContaining("Animal must be GrownAnimal (Adult or Kid) in order to be able to jump!"));
}

TEST_F(StoryCreatureUnitsTest, MoveOrTeleportPlacesAnOffScreenCreatureInTheSameFlow) {
    bool walked = false;
    // Does not call done, so a unit that chose to walk would also leave the mark missing.
    runner.parts.walkTo = [&](Animal*, Vec3, IStoryCreatureMoves::Result done, bool, bool, float) { walked = true; };
    runner.Run("MoveOrTeleportStoryTimeUnit", {{"Target", {-4, 3, 1}}}, With(kid));
    EXPECT_FALSE(walked);
    EXPECT_EQ(Marks(), (std::vector<std::string>{"done"}));
    // x and z are kept from the target (-4, 3, 1), while its height 3 gives way to the floor
    // height at z = 1.
    EXPECT_EQ(kid->transform()->position(), (Vec3{-4, Floor(1), 1}));
}

TEST_F(StoryCreatureUnitsTest, GroundPositionDropsTheInputHeight) {
    runner.Run("GetGroundPositionStoryTimeUnit", {{"Position", {4, 9, 2}}}, {}, "Position");
    ASSERT_EQ(storytest::Probed().size(), 1u);
    // The input height 9 is replaced by the floor height at z = 2. "Position" names both the input
    // and the probed output.
    EXPECT_EQ(storytest::Probed()[0].AsVec3(), (Vec3{4, Floor(2), 2}));
}

TEST_F(StoryCreatureUnitsTest, AnInteractionGoesOnWhateverItReports) {
    GameObject* chair = GameObject::Create("Chair");
    runner.parts.interact = [&](GameObject* item, Animal* animal, std::function<void()> done) {
        EXPECT_EQ(item, chair);
        EXPECT_EQ(animal, kid);
        // The callback carries no result, so the unit can tell that the interaction ended but not
        // how.
        done();
    };
    runner.Run("InteractWithObjectOfInterestStoryTimeUnit", {},
               {{"Animal", "Adult", FlowValue(static_cast<engine::Object*>(kid))},
                {"Object", "ObjectOfInterest", FlowValue(static_cast<engine::Object*>(chair))}});
    EXPECT_EQ(Marks(), (std::vector<std::string>{"done"})) << log.Dump();
}

TEST_F(StoryCreatureUnitsTest, EyesFollowUntilStopAndAStopBeforeStartSkipsTheFollowing) {
    GameObject* ball = GameObject::Create("Ball");
    std::vector<Bound> bound = {{"Animal", "Animal", FlowValue(static_cast<engine::Object*>(kid))},
                                {"Object to Follow", "GameObject", FlowValue(static_cast<engine::Object*>(ball))}};
    // The last argument wires the unit to the custom events "start" and "stop", so nothing enters
    // it until the test triggers one.
    auto graph = runner.Run("FollowWithEyesUntilStoryTimeUnit", {}, bound, "", true);
    graph->TriggerCustomEvent("start");
    // A non-zero handle means the eyes are following; the flow that came in through Start is held
    // until the stop.
    EXPECT_NE(kid->eyeFollowCoroutine, 0);
    EXPECT_TRUE(Marks().empty());
    graph->TriggerCustomEvent("stop");
    EXPECT_EQ(kid->eyeFollowCoroutine, 0);
    EXPECT_EQ(Marks(), (std::vector<std::string>{"done"}));

    Marks().clear();
    // A new graph brings a new unit, so the stop given to the first one does not count here.
    graph = runner.Run("FollowWithEyesUntilStoryTimeUnit", {}, bound, "", true);
    graph->TriggerCustomEvent("stop");
    EXPECT_TRUE(Marks().empty()) << "the flow entering Stop ends";
    // The unit remembers the earlier stop: Start completes at once and no following routine is
    // begun.
    graph->TriggerCustomEvent("start");
    EXPECT_EQ(Marks(), (std::vector<std::string>{"done"}));
    EXPECT_EQ(kid->eyeFollowCoroutine, 0) << "the eyes do not follow";
}

TEST_F(StoryCreatureUnitsTest, AJumpActionFollowsTheShareOfTheGroundCovered) {
    std::function<void(bool)> land;
    runner.parts.jump = [&](Animal*, Vec3, float time, float height, IStoryCreatureMoves::Result done) {
        EXPECT_FLOAT_EQ(time, 0.7f);
        EXPECT_FLOAT_EQ(height, 1.2f);
        // Keeps the landing callback without calling it, so the jump stays under way while the
        // test moves the creature by hand.
        land = done;
    };
    GameObject* target = GameObject::Create("Stool");
    target->transform()->SetPosition({4, 0, 0});
    auto* action = GameObject::Create("Jump")->AddComponent<JumpAction>();
    action->animal = engine::Ref<Animal>(kid);
    action->targetObject = engine::Ref<Transform>(target->transform());
    // The landing point is the target plus this offset: (4, 0, 0) + (0, 0, 2) = (4, 0, 2).
    action->targetOffset = {0, 0, 2};
    action->time = 0.7f;
    action->height = 1.2f;
    action->Begin({}, {});
    ASSERT_TRUE(land);
    // The kid has not been moved yet, so the start taken in Begin is the origin.
    EXPECT_EQ(action->startPos, Vec3{});
    kid->transform()->SetPosition({2, 3, 1});  // half way over the ground, high in the air
    StepFrames(1);
    // Over the ground, (2, 1) is about 2.24 from the start and the whole way to (4, 2) about 4.47,
    // which gives 0.5. Counting the height of 3 would give about 0.84.
    EXPECT_NEAR(action->GetProgress(), 0.5f, 1e-4f);
    kid->transform()->SetPosition({4, 0, 2});
    StepFrames(1);
    EXPECT_NEAR(action->GetProgress(), 1, 1e-4f);
    // Back at the start the ground share would be 0 again, so a progress still at 1 shows that it
    // stays put after arrival.
    kid->transform()->SetPosition({0, 0, 0});
    StepFrames(1);
    EXPECT_NEAR(action->GetProgress(), 1, 1e-4f) << "no longer updated once there";
}
