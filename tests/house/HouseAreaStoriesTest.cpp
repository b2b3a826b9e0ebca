#include <memory>
#include <string>
#include <typeinfo>

#include "engine/render/SpriteRenderer.h"
#include "house/RoomData.h"
#include "minigames/frame/DoorLoadMinigame.h"
#include "screens/StoryTimeScriptableObject.h"
#include "story/StoryTimeManagerData.h"
#include "tests/support/HouseFixture.h"

namespace {

// A different kind of item, for the class lookup.
class OtherItem : public TestItem {};

// The nursery open in the middle, a locked kitchen to its right and a locked bathroom beyond.
class HouseAreaStoriesTest : public HouseFixture {
protected:
    HouseAreaStoriesTest() {
        MakeRoom("NurseryRoom", -10, 10)->isActive = true;
        MakeRoom("Kitchen", 12, 38, "1_Kitchen");
        MakeRoom("Bathroom", 38, 60, "2_Bath");
    }
    // Stories without requirements: each is available as soon as it is looked at.
    void MakeStories(float kitchenHintX, float bathHintX) {
        auto story = [](const std::string& key, float hintX) {
            auto s = std::make_shared<StoryTimeScriptableObject>();
            s->name = key;
            s->hintPos = {hintX, 1.6f, 1};
            s->isLive = true;
            return s;
        };
        StoryTimeManagerData::ResetForTests();
        stories->manager = StoryTimeManagerData::Create(
            {{"1_Kitchen", story("1_Kitchen", kitchenHintX)}, {"2_Bath", story("2_Bath", bathHintX)}});
    }
};

TEST_F(HouseAreaStoriesTest, AnAvailableStoryOfALockedRoomEndsTheAreaAtThatRoomAndActiveStoriesAreKeptInReach) {
    MakeStories(14, 45);
    MakeHouse();
    stories->ActiveStoryTimes = {"1_Kitchen"};
    house->RecalculateActiveArea();
    // Both locked rooms' stories are available, their hints left of their rooms' centres: each
    // sets the right edge 2 before its room, and the later room in the list wins.
    EXPECT_NEAR(house->ActiveArea().max().x, 38 - 2 + 2, 1e-3f);
    EXPECT_NEAR(house->ActiveArea().min().x, -5 - 2, 1e-3f);

    // The bathroom's story played: the kitchen's rule cuts even the kitchen marker's margin off.
    stories->SetStoryTimeAsFinished("2_Bath");
    house->RecalculateActiveArea();
    EXPECT_NEAR(house->ActiveArea().max().x, 12 - 2 + 2, 1e-3f);

    // Both played: the active marker is kept 2.5 inside, the bed a screen inside.
    stories->SetStoryTimeAsFinished("1_Kitchen");
    stories->ActiveStoryTimes = {"1_Kitchen"};
    house->RecalculateActiveArea();
    EXPECT_NEAR(house->ActiveArea().max().x, 14 + 2.5f + 2, 1e-3f);
    stories->ActiveStoryTimes.clear();
    house->RecalculateActiveArea();
    EXPECT_NEAR(house->ActiveArea().max().x, 5 + 2, 1e-3f);
}

TEST_F(HouseAreaStoriesTest, AStoryThatStartsOpensItsOwnLockedRoomOnlyAndTheAreaStaysUntilTheStoryEnds) {
    MakeStories(14, 45);
    MakeHouse();
    StoryTimeManager::OnStoryTimeStarted.Invoke("1_Kitchen");
    EXPECT_NEAR(house->ActiveArea().min().x, -10, 1e-3f);
    EXPECT_NEAR(house->ActiveArea().max().x, 38, 1e-3f);
    // The bathroom's story: its hint lies in the bathroom, the kitchen stays out, and so the area
    // is the outer edges of the rooms taking part.
    house->CalculateSTBounds("2_Bath");
    EXPECT_NEAR(house->ActiveArea().min().x, -10, 1e-3f);
    EXPECT_NEAR(house->ActiveArea().max().x, 60, 1e-3f);
    stories->SetIsStoryTimePlaying(true);
    house->RecalculateActiveArea();
    EXPECT_NEAR(house->ActiveArea().max().x, 60, 1e-3f);
}

TEST_F(HouseAreaStoriesTest, AnUnlockedMinigameDoorWidensTheAreaOnceRegistered) {
    MakeHouse();
    engine::GameObject* object = engine::GameObject::Create("JumperDoor");
    object->transform()->SetPosition({9, 0, 0});
    auto* door = object->AddComponent<DoorLoadMinigame>();
    door->storyRequired.name = "START";
    door->renderer = object->AddComponent<engine::SpriteRenderer>();
    StepFrames(1);  // the door registers and unlocks on its first frame
    house->RegisterMinigameDoor(door);
    ASSERT_EQ(house->minigameDoors.size(), 1u);
    EXPECT_TRUE(door->minigameUnlocked());
    house->RecalculateActiveArea();
    EXPECT_NEAR(house->ActiveArea().max().x, 9 + 2, 1e-3f);
}

TEST_F(HouseAreaStoriesTest, LookupsFindTheNearestItemOfAClassAndARandomFloorPointNearby) {
    MakeHouse();
    TestItem* near = MakeItem("near", 3);
    MakeItem("far", 20);
    auto* other = engine::GameObject::Create("other")->AddComponent<OtherItem>();
    other->itemTag = "other";
    other->transform()->SetPosition({2, 0, 0});
    registry->AddItemReference(other);
    EXPECT_EQ(house->GetItemAtPos({0, 0, 0}, typeid(TestItem)), near) << "exactly the class: the nearer OtherItem is not one";
    EXPECT_EQ(house->GetItemAtPos({0, 0, 0}, typeid(OtherItem)), other);
    EXPECT_EQ(house->GetItemAtPos({0, 0, 0}, typeid(ItemBase)), nullptr);

    random->Push({0.75, 0.25});
    const engine::Vec3 p = HouseController::GetRandomPosFromPoint({10, 0, 1});
    EXPECT_NEAR(p.x, 12.5f, 1e-4f);
    EXPECT_NEAR(p.z, -0.5f, 1e-4f);
    EXPECT_NEAR(p.y, -0.5f * HouseController::Y_POS_MULTIPLIER_VALUE + 1, 1e-4f);
}

}  // namespace
