/*
 * Checks the units that change the scene itself: spawning objects, locking items, moving doors and
 * hanging objects on skeleton bones. Each test runs its unit through the runner and then inspects
 * the resulting objects, the probed output or the transform hierarchy. Handlers on the house parts
 * catch lock and door requests, and the door's callback is held back to show that the flow waits.
 * Spawned objects are tracked by the runner's services and go when the story ends.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/BoneFollower.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "tests/story/units/StoryGraphRunner.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using storytest::Bound;
using storytest::Marks;
using storytest::Probed;

namespace {

class StorySceneUnitsTest : public testsupport::EngineTest {
protected:
    // Within the fixture this name hides the engine's Ref template, which is why a test has to
    // write engine::Ref in full.
    static FlowValue Ref(engine::Object* object) { return FlowValue(object); }
    storytest::StoryGraphRunner runner;
};

}  // namespace

TEST_F(StorySceneUnitsTest, SpawnedObjectsAreHandedOnEvenWhenInactiveAndGoAtTheStorysEnd) {
    struct Case {
        bool active;
        Vec3 scale;
    };
    for (Case c : {Case{true, {1, 1, 1}}, Case{false, {2, 2, 2}}}) {
        // The probed list grows with each run, and the size check below expects just this case's
        // value.
        Probed().clear();
        runner.Run("SpawnObjectStoryTimeUnit",
                   {{"Position", {1, 2, 3}}, {"Scale", {c.scale.x, c.scale.y, c.scale.z}}, {"Is Active", c.active}}, {},
                   "Spawned");
        ASSERT_EQ(Probed().size(), 1u);
        auto* spawned = Probed()[0].AsObjectOf<GameObject>();
        ASSERT_NE(spawned, nullptr);
        EXPECT_EQ(spawned->name(), "NewSpawnedObject");
        EXPECT_EQ(spawned->transform()->position(), (Vec3{1, 2, 3}));
        EXPECT_EQ(spawned->transform()->localScale(), c.scale);
        EXPECT_EQ(spawned->activeSelf(), c.active);
    }
    // Both cases ran on the same services, so the inactive object must be tracked as well as the
    // active one.
    ASSERT_EQ(runner.services->createdObjects().size(), 2u);
    // Taken before the story ends, because ending it empties the list; it turns false when the
    // object is gone.
    engine::Ref<GameObject> first = runner.services->createdObjects()[0];
    runner.services->EndStoryTime({});
    StepFrames(1);
    EXPECT_FALSE(first);
    EXPECT_TRUE(runner.services->createdObjects().empty());
}

TEST_F(StorySceneUnitsTest, LockingAnUnknownTagChangesNothingAndGoesOn) {
    int locks = 0;
    // Counts requests of either kind, so neither a lock nor an unlock may be made for a tag that
    // matches nothing.
    runner.parts.lockActions = [&](GameObject*, bool) { ++locks; };
    runner.Run("LockHouseItem", {{"Item Tag", "NoSuchItem"}});
    EXPECT_EQ(locks, 0);
    EXPECT_EQ(Marks(), (std::vector<std::string>{"done"}));
}

TEST_F(StorySceneUnitsTest, AHiddenDoorIsShownThenAnimatedAndTheStoryWaitsForIt) {
    GameObject* door = GameObject::Create("Door");
    door->SetActive(false);
    std::function<void()> finish;
    // Outside the expected result, so the check below also shows that the handler ran.
    float amount = -1;
    runner.parts.animateDoor = [&](GameObject* d, float open, float time, std::function<void()> done) {
        EXPECT_TRUE(d->activeSelf()) << "shown before it moves";
        amount = open;
        // Keeps the callback for later; together with the true returned below, this leaves the
        // unit waiting.
        finish = done;
        return true;
    };
    runner.Run("OpenCloseDoorStoryTimeUnit", {{"Door open amount", 3}}, {{"Door", "GameObject", Ref(door)}});
    // The requested amount of 3 is cut to 1 before it reaches the house.
    EXPECT_FLOAT_EQ(amount, 1) << "clamped";
    EXPECT_TRUE(Marks().empty());
    finish();
    // A second finish must not send the flow on again, hence the single mark.
    finish();
    EXPECT_EQ(Marks(), (std::vector<std::string>{"done"}));
}

TEST_F(StorySceneUnitsTest, WithoutADoorTheStoryGoesOn) {
    // No door handler is set, so a request would go to the house's real AnimateDoor, with an
    // object that has no door on it.
    runner.Run("OpenCloseDoorStoryTimeUnit", {{"Door open amount", 1}},
               {{"Door", "GameObject", Ref(GameObject::Create("Plain"))}});
    EXPECT_EQ(Marks(), (std::vector<std::string>{"done"}));
}

TEST_F(StorySceneUnitsTest, ASecondBoneFollowNestsTheHoldersAndStopRestoresTheParent) {
    GameObject* room = GameObject::Create("Room");
    // The hat starts directly under the room, which is the parent it must get back in the end.
    GameObject* hat = GameObject::Create("Hat", room->transform());
    auto* skeleton = GameObject::Create("Skeleton")->AddComponent<SkeletonAnimation>();
    std::vector<Bound> bound = {{"Skeleton To Follow", "SkeletonComponent", Ref(skeleton)},
                                {"Follower Object", "GameObject", Ref(hat)}};
    runner.Run("FollowBoneStoryTimeUnit", {{"Bone Name", "head"}, {"Offset", {0, 0.5, 0}}}, bound);
    // The unit puts a holder between the two: Room, holder, Hat. The holder carries the
    // BoneFollower.
    Transform* first = hat->transform()->parent();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "BoneFollowerParent_Hat");
    EXPECT_EQ(first->parent(), room->transform());
    EXPECT_EQ(first->gameObject()->GetComponent<BoneFollower>()->boneName, "head");
    // The offset is applied to the hat within its holder, leaving the holder itself to follow the
    // bone.
    EXPECT_EQ(hat->transform()->localPosition(), (Vec3{0, 0.5f, 0}));

    runner.Run("FollowBoneStoryTimeUnit", {{"Bone Name", "head"}}, bound);
    Transform* second = hat->transform()->parent();
    EXPECT_NE(second, first);
    // The new holder goes in next to the hat, giving Room, first, second, Hat.
    EXPECT_EQ(second->parent(), first);

    // Each stop undoes one level: the hat goes back to the first holder, and by the next stop to
    // the room.
    runner.Run("StopFollowingBoneStoryTimeUnit", {}, {{"Follower Object", "GameObject", Ref(hat)}});
    EXPECT_EQ(hat->transform()->parent(), first);
    StepFrames(1);
    runner.Run("StopFollowingBoneStoryTimeUnit", {}, {{"Follower Object", "GameObject", Ref(hat)}});
    EXPECT_EQ(hat->transform()->parent(), room->transform());
    // Not on a bone any more: nothing changes.
    runner.Run("StopFollowingBoneStoryTimeUnit", {}, {{"Follower Object", "GameObject", Ref(hat)}});
    EXPECT_EQ(hat->transform()->parent(), room->transform());
}
