/*
 * Checks what story code can learn from the house and change in it. HouseStoryWorld answers about
 * the nursery bed, items, rooms and floor pickups, and takes the pickups out of HouseManager's
 * records; a living HouseController answers for the reward, the floor and the creatures. The world
 * is created before the tests call MakeHouse, so it has to find the house when asked and not when
 * built.
 */
#include <memory>
#include <string>
#include <vector>

#include "creatures/Baby.h"
#include "creatures/Egg.h"
#include "house/HouseManager.h"
#include "house/HouseStoryTimeWorld.h"
#include "house/HouseStoryWorld.h"
#include "items/nursery/NurseryBed.h"
#include "story/IStoryHouse.h"
#include "tests/support/HouseFixture.h"

namespace {

class HouseStoryWorldTest : public HouseFixture {
protected:
    HouseStoryWorldTest() {
        records = engine::GameObject::Create("HouseManager")->AddComponent<HouseManager>();
        world = engine::GameObject::Create("World")->AddComponent<HouseStoryWorld>();
    }
    // Instance is static and would carry this test's manager into the next one, so it is reset
    // here.
    ~HouseStoryWorldTest() override { HouseManager::Instance.reset(); }
    HouseManager* records = nullptr;
    HouseStoryWorld* world = nullptr;
};

TEST_F(HouseStoryWorldTest, OnlyBabiesInTheBedCountAndOnlyRegisteredActiveItemsAreOut) {
    EXPECT_EQ(engine::Service<IStoryRequirementWorld>::Get(), world);
    EXPECT_EQ(engine::Service<IStoryConversionWorld>::Get(), world);
    MakeHouse();
    auto* bedObject = engine::GameObject::Create("Bed");
    // The count below must not depend on the bed's object being active.
    bedObject->SetActive(false);
    auto* bed = bedObject->AddComponent<NurseryBed>();
    bed->bedSlots.resize(3);
    bed->extraBedSlots.resize(1);
    // One baby in a bed slot and one in the extra slot make 2; the egg and the empty third slot
    // add nothing.
    bed->bedSlots[0].activeBabyAnimal = engine::GameObject::Create("cat")->AddComponent<Baby>();
    bed->bedSlots[1].activeBabyAnimal = engine::GameObject::Create("dog")->AddComponent<Egg>();
    bed->extraBedSlots[0].activeBabyAnimal = engine::GameObject::Create("fox")->AddComponent<Baby>();
    house->nurseryBed = bed;
    EXPECT_EQ(world->BabiesInNurseryBed(), 2) << "eggs hold places but are not babies";

    MakeItem("lamp", 0);
    TestItem* hidden = MakeItem("sofa", 0);
    hidden->gameObject()->SetActive(false);
    StepFrames(1);
    // The sofa exists but is switched off, and the piano was never made; both must give the same
    // answer.
    EXPECT_TRUE(world->IsItemActive("lamp"));
    EXPECT_FALSE(world->IsItemActive("sofa"));
    EXPECT_FALSE(world->IsItemActive("piano"));
}

TEST_F(HouseStoryWorldTest, ConversionSeesRoomsInSceneOrderAndTakesOnlyCurrencyPickupsLastFirst) {
    MakeRoom("NurseryRoom", -10, 10, "START");
    MakeRoom("Kitchen", 10, 30, "1_KitchenBreakfast", false);
    MakeHouse();
    StepFrames(1);
    ASSERT_EQ(world->RoomCount(), 2);
    EXPECT_EQ(world->GetRequiredSTKey(0), "START");
    EXPECT_EQ(world->GetRequiredSTKey(1), "1_KitchenBreakfast");
    EXPECT_EQ(world->GetRequiredSTKey(2), "") << "a room past the end";
    // Room indices follow the order in which the rooms were made, so 1 is the Kitchen, and the
    // unlocking must not spill over to room 0.
    world->SetUnlockEntireRoom(1);
    EXPECT_FALSE(world->IsRoomUnlockedEntirely(0));
    EXPECT_TRUE(world->IsRoomUnlockedEntirely(1));

    auto record = [](CollectibleType type, const std::string& key, int amount) {
        auto data = std::make_shared<CollectibleData>();
        data->type = type;
        data->key = key;
        data->amount = amount;
        return data;
    };
    records->collectablesData = {record(CollectibleType::Currency, "bolt", 5), record(CollectibleType::Food, "apple", 1),
                                 record(CollectibleType::Currency, "star", 2)};
    // The records hold bolt, apple, star. The two currency records come out from the end, star
    // before bolt, and the apple stays in the list.
    const auto removed = world->RemoveFloorCurrencyPickups();
    ASSERT_EQ(removed.size(), 2u);
    EXPECT_EQ(removed[0].key, "star");
    EXPECT_EQ(removed[1].key, "bolt");
    EXPECT_EQ(removed[1].amount, 5);
    ASSERT_EQ(records->collectablesData.size(), 1u);
    EXPECT_EQ(records->collectablesData[0]->key, "apple");
    EXPECT_TRUE(world->ActiveItemBoxItems().empty());
    EXPECT_EQ(world->GetRoomOfItem("lamp"), -1);
}

TEST_F(HouseStoryWorldTest, AHouseControllerAnswersStoryTimeWhileItLivesAndAnEarlierOneGoingLeavesTheNewerOnes) {
    EXPECT_EQ(engine::Service<IStoryHouse>::Get(), nullptr);
    EXPECT_EQ(engine::Service<IStoryCreatureMoves>::Get(), nullptr);
    HouseController* first = MakeHouse();
    first->rewardCurrency.name = "star";
    first->Y_POS_MULTIPLIER = 0.5f;
    auto* cat = engine::GameObject::Create("cat")->AddComponent<Baby>();
    first->ChangeAnimalObject("cat", cat->gameObject(), false);
    IStoryHouse* answers = engine::Service<IStoryHouse>::Get();
    ASSERT_NE(answers, nullptr);
    EXPECT_EQ(answers->RewardCurrency(), "star");
    EXPECT_FLOAT_EQ(answers->FloorY(2), 1);
    EXPECT_EQ(answers->AnimalObject("cat"), cat->gameObject());
    EXPECT_EQ(answers->AnimalObject("dog"), nullptr);
    EXPECT_FALSE(answers->HoldsNurseryBedPlace("cat")) << "the fixture's bed is no nursery bed";
    HouseStoryTimeWorld* parts = &HouseStoryTimeWorld::Parts();
    // Moves and camera are answered by one shared object, and moves have no answer until a house
    // exists.
    EXPECT_EQ(engine::Service<IStoryCreatureMoves>::Get(), parts);
    EXPECT_EQ(engine::Service<IStoryCamera>::Get(), parts);

    HouseController* second = MakeHouse();
    second->rewardCurrency.name = "bolt";
    // The first house may withdraw only what it still holds: the services already belong to the
    // second one, and the reward "bolt" proves who answers.
    engine::DestroyImmediate(first->gameObject());
    ASSERT_NE(engine::Service<IStoryHouse>::Get(), nullptr) << "the newer house still answers";
    EXPECT_EQ(engine::Service<IStoryHouse>::Get()->RewardCurrency(), "bolt");
    EXPECT_NE(engine::Service<IStoryDoors>::Get(), nullptr);
    engine::DestroyImmediate(second->gameObject());
    EXPECT_EQ(engine::Service<IStoryHouse>::Get(), nullptr);
    EXPECT_EQ(engine::Service<IStoryDoors>::Get(), nullptr);
}

}  // namespace
