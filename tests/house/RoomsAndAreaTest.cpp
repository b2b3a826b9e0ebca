/*
 * Checks how rooms open with their stories, how the house measures its active and total area, how
 * floor height and depth convert, and how a throw's speed is found. In the room tests the
 * catalogue, the rooms and the house come first and the room manager last, since it sets the
 * rooms' state as soon as it is created. Story events are invoked directly on StoryTimeManager
 * instead of playing a story. The numeric tests work out the expected values again from formulas
 * or from the authored layout.
 */
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/physics/Physics.h"
#include "foundation/scene/SceneLayout.h"
#include "house/RoomUnlockManager.h"
#include "engine/render/SpriteRenderer.h"
#include "items/boxes/ItemBox.h"
#include "tests/support/HouseFixture.h"

namespace {

class RoomsAndAreaTest : public HouseFixture {
protected:
    // The instance is static, so it is cleared here to keep the next test from finding this one's
    // manager.
    ~RoomsAndAreaTest() override { RoomUnlockManager::Instance.reset(); }
    void MakeRoomCatalogue(const std::vector<std::pair<std::string, std::string>>& rooms) {
        std::vector<RoomUnlockManagerData::Entry> entries;
        for (const auto& [key, story] : rooms) entries.emplace_back(key, RoomUnlockScriptableObject{key, story});
        roomCatalogue = RoomUnlockManagerData::Create(entries);
    }
    RoomUnlockManager* MakeRoomManager() {
        return engine::GameObject::Create("RoomUnlockManager")->AddComponent<RoomUnlockManager>();
    }
    std::shared_ptr<RoomUnlockManagerData> roomCatalogue;
};

TEST_F(RoomsAndAreaTest, RoomsOpenFromTheStartOrByTheirStoryAndAnnounceTheFinishOnce) {
    MakeRoomCatalogue({{"NurseryRoom", "START"}, {"Kitchen", "1_Kitchen"}, {"Attic", "END"}, {"LivingRoom1", "2_Living"}});
    RoomData* nursery = MakeRoom("NurseryRoom", -10, 10, "START", false);
    RoomData* kitchen = MakeRoom("Kitchen", 10, 20, "1_Kitchen", false);
    RoomData* kitchenAnnex = MakeRoom("Kitchen", 20, 25, "1_Kitchen", false);
    RoomData* attic = MakeRoom("Attic", 25, 30, "END", false);
    RoomData* living = MakeRoom("LivingRoom1", -20, -10, "2_Living", false);
    // Finished before the manager exists: LivingRoom1 can only open from this list, since no event
    // for it follows.
    stories->FinishedStoryTimes = {"2_Living"};
    MakeHouse();
    std::vector<std::string> unlocked;
    auto token = RoomUnlockManager::OnRoomUnlock.Add([&](const std::string& key) { unlocked.push_back(key); });
    RoomUnlockManager* rooms = MakeRoomManager();

    EXPECT_TRUE(nursery->isActive && nursery->gameObject()->activeSelf());
    EXPECT_TRUE(living->isActive) << "a story finished before is usable at set-up";
    EXPECT_FALSE(kitchen->gameObject()->activeSelf());
    EXPECT_EQ(rooms->RoomCount, 2);
    EXPECT_TRUE(unlocked.empty()) << "set-up announces nothing";

    StoryTimeManager::OnStoryTimeStarted.Invoke("1_Kitchen");
    EXPECT_TRUE(kitchen->gameObject()->activeSelf() && kitchenAnnex->gameObject()->activeSelf());
    EXPECT_FALSE(kitchen->isActive || kitchenAnnex->isActive) << "shown, not usable, while the story plays";
    // One more than before, although two Kitchen rooms were shown: they share one catalogue entry.
    EXPECT_EQ(rooms->RoomCount, 3);

    StoryTimeManager::OnStoryTimeFinished.Invoke("1_Kitchen");
    EXPECT_TRUE(kitchen->isActive && kitchenAnnex->isActive);
    EXPECT_EQ(unlocked, std::vector<std::string>{"Kitchen"});
    EXPECT_FALSE(attic->isActive);
    EXPECT_FALSE(rooms->IsRoomUnlocked("Attic"));
    EXPECT_TRUE(rooms->IsRoomUnlocked("NurseryRoom"));
    // The event was invoked by hand and FinishedStoryTimes still holds just 2_Living, so the
    // answer stays false although the Kitchen rooms are usable.
    EXPECT_FALSE(rooms->IsRoomUnlocked("Kitchen")) << "the finished list is the story manager's";
    EXPECT_FALSE(rooms->IsRoomUnlocked("Cellar"));
    // The listener writes to a local vector through a reference, so it must be gone before the
    // vector is.
    RoomUnlockManager::OnRoomUnlock.Remove(token);
}

TEST_F(RoomsAndAreaTest, RoomsWaitForALateStoryManager) {
    MakeRoomCatalogue({{"NurseryRoom", "START"}});
    RoomData* nursery = MakeRoom("NurseryRoom", -10, 10, "START", false);
    MakeHouse();
    // The fixture's stories still holds the object, so the same one can be put back below.
    StoryTimeManager::Instance.reset();
    MakeRoomManager();
    EXPECT_FALSE(nursery->isActive);
    StoryTimeManager::Instance = stories;
    StoryTimeManager::OnStoryTimeManagerLoad.Invoke();
    EXPECT_TRUE(nursery->isActive);
}

TEST_F(RoomsAndAreaTest, TheActiveAreaIsTheBedWithAScreenAroundItWidenedByTaggedItemsAndTheFirstTwoBoxes) {
    RoomData* nursery = MakeRoom("NurseryRoom", -30, 30);
    nursery->isActive = true;
    MakeHouse(4);
    house->RecalculateActiveArea();
    engine::Bounds area = house->ActiveArea();
    EXPECT_NEAR(area.min().x, 4 - 5 - 2, 1e-3f);
    EXPECT_NEAR(area.max().x, 4 + 5 + 2, 1e-3f);

    // Boxes from the registry's list: the first two in active rooms count, the third never does.
    HouseItemData data;
    data.putInBox = true;
    auto catalogue = HouseItemManagerData::Create({{"a", data}, {"b", data}, {"c", data}, {"out", data}});
    auto boxAt = [&](const std::string& tag, float x) {
        ItemBox* box = MakeItem(tag, x)->GetItemBox();
        box->spriteRenderer->SetSprite(nullptr);
        return box;
    };
    boxAt("out", 40);  // outside every room: skipped without counting
    boxAt("a", 14);
    boxAt("b", -15);
    // Inside the room, so only the limit of two keeps it out: counted, it would push the upper
    // edge to 25 + 2 = 27 instead of 16.
    boxAt("c", 25);
    stories->SetIsStoryTimePlaying(false);
    house->RecalculateActiveArea();
    area = house->ActiveArea();
    // Sprite-less pictures have a point's bounds at their position.
    EXPECT_NEAR(area.max().x, 14 + 2, 0.6f);
    EXPECT_NEAR(area.min().x, -15 - 2, 0.6f);

    stories->SetIsStoryTimePlaying(true);
    // The bed's move would shift the area if it were rebuilt, so an unchanged edge shows that the
    // call left it alone.
    house->nurseryBed->transform()->SetPosition({100, 0, 0});
    house->RecalculateActiveArea();
    EXPECT_NEAR(house->ActiveArea().max().x, area.max().x, 1e-3f) << "no rebuild while a story plays";

    // The total follows the room's span of -30 to 30; it is worked out even while a story plays,
    // and the bed at 100 does not widen it.
    house->CalculateHouseTotalAreaBounds();
    const engine::Bounds total = house->houseTotalConfiner->bounds();
    EXPECT_NEAR(total.min().x, -30, 1e-3f);
    EXPECT_NEAR(total.max().x, 30, 1e-3f);
}

TEST_F(RoomsAndAreaTest, TheDepthOfAFloorHeightLiesOnTheAuthoredFloor) {
    // The walkable floor of the house's layout lies on the plane y = z tan 20°, and so does the bed's
    // foot: each of their depths comes back from its height on the plane.
    const std::optional<SceneLayout> layout = SceneLayout::Load("House");
    ASSERT_TRUE(layout.has_value());
    const nlohmann::json* walkable = layout->Section(layout->root(), "walkableArea");
    const nlohmann::json* bed = layout->Section(layout->root(), "bed");
    ASSERT_TRUE(walkable && bed);
    const engine::Vec3 center = layout->Vector3(*walkable, "center", {}).value();
    const engine::Vec3 size = layout->Vector3(*walkable, "size", {}).value();
    const float front = center.z - size.z / 2, back = center.z + size.z / 2;
    // acos(-1) is pi, so this is the tangent of 20 degrees, about 0.364: a depth of 1 lies 0.364
    // high.
    const double tilt = std::tan(20 * std::acos(-1.0) / 180);
    for (float z : {back, center.z, layout->Vector3(*bed, "position", {}).value().z, 0.0f, front + 0.1f}) {
        EXPECT_NEAR(HouseController::GetFloorZFromYStatic(static_cast<float>(z * tilt)), z, 1e-4f) << z;
        EXPECT_NEAR(HouseController::GetFloorYFromZStatic(z), z * tilt, 1e-5) << z;
    }
    // Heights off the floor keep to its band: a height below it lands on the floor's front edge,
    // never in front of where creatures may stand, and one above it less than a unit behind the back.
    const float below = HouseController::GetFloorZFromYStatic(-9), above = HouseController::GetFloorZFromYStatic(9);
    EXPECT_NEAR(below, front, 0.05f);
    EXPECT_GE(below, HouseController::LIMIT_BOUNDS_FRONT_Z);
    EXPECT_GT(above, back);
    EXPECT_LT(above, back + 1);
}

TEST_F(RoomsAndAreaTest, LaunchVelocity) {

    struct Case {
        engine::Vec3 start, target;
    };
    for (const Case& c : std::vector<Case>{{{0, 1, 0}, {4, 0.5f, -2}}, {{-3, 0, 1}, {-3, 2, 1}}}) {
        const float g = 9.81f + 0.5f;
        // The rise above the start. First case: max(0.5 + 0.8, 1) + 2 = 3.3; second case: max(2 +
        // 0.8, 0) + 2 = 4.8.
        const float h = std::max(c.target.y + 0.8f, c.start.y) + 2;
        // Time up to the peak plus time down to the target. In the first case the target is 0.5
        // below the start, so the fall is 3.8 and t is about 0.80 + 0.86 = 1.66.
        const float t = std::sqrt(2 * h / g) + std::sqrt(2 * (h - (c.target.y - c.start.y)) / g);
        const engine::Vec3 v = HouseController::CalculateVelocityTowardsPoint(c.start, c.target, 9.81f);
        EXPECT_NEAR(v.y, std::sqrt(2 * g * h), 1e-4f);
        // Faster than distance over time: the factor 1 + t²/4 raises the first case from about
        // 2.41 to 4.07. The second case has no sideways distance, so x and z must be 0.
        EXPECT_NEAR(v.x, (c.target.x - c.start.x) * (1 + t * t / 4) / t, 1e-4f);
        EXPECT_NEAR(v.z, (c.target.z - c.start.z) * (1 + t * t / 4) / t, 1e-4f);
    }
}

}  // namespace

TEST_F(RoomsAndAreaTest, TheRoomCatalogueTellsOfEveryRemovalAskedFor) {
    MakeRoomCatalogue({{"Kitchen", "ST_2"}});
    int updates = 0;
    RoomUnlockManagerData::ValuesUpdated.Add([&] { ++updates; });
    // Removing an unlisted name still sends the update and leaves the Kitchen entry in place.
    roomCatalogue->RemoveItem("Attic");
    EXPECT_EQ(updates, 1) << "a name that is not listed";
    ASSERT_NE(roomCatalogue->GetRoomUnlockData("Kitchen"), nullptr);
    roomCatalogue->RemoveItem("Kitchen");
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(roomCatalogue->GetRoomUnlockData("Kitchen"), nullptr);
}
