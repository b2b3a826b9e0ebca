/*
 * Checks how HouseManager turns creature and floor-pickup records into text and back, and when
 * that text reaches SavedData. The format tests call its static functions directly and need no
 * manager. The others build a manager, and a house where the case depends on one, then drive it
 * through pauses, additions and removals. Saved strings must be in place before the manager is
 * created, because it loads them on creation. The last test reaches the same manager through the
 * two service interfaces that creatures and items use.
 */
#include <string>
#include <vector>

#include "creatures/IHouseRecords.h"
#include "engine/core/Service.h"
#include "foundation/save/SavedData.h"
#include "house/HouseManager.h"
#include "items/IHouseForItems.h"
#include "tests/support/HouseFixture.h"

namespace {

class HouseRecordsTest : public HouseFixture {
protected:
    // Instance is static and outlives a test, so a keeper left in it could make the next test's
    // manager give itself up.
    ~HouseRecordsTest() override { HouseManager::Instance.reset(); }
    // Every call builds a new object, so a second call in one test yields a rival keeper, not the
    // first one again.
    HouseManager* MakeManager() {
        return engine::GameObject::Create("HouseManager")->AddComponent<HouseManager>();
    }
};

TEST_F(HouseRecordsTest, CreatureRecordsWriteThreeDecimalsAndReadBackTheLaterOfTwoKeys) {
    std::vector<std::pair<std::string, AnimalHouseData>> records(1);
    records[0].first = "cat";
    // The fourth decimal is 5, so this tells rounding (3.142) from cutting off (3.141).
    records[0].second.position[0] = 3.141592f;
    records[0].second.position[1] = -1.0f;
    records[0].second.savedNeeds = {{ANIMAL_NEEDS::ENERGY, 80}, {ANIMAL_NEEDS::FUN, 45},
                                    {ANIMAL_NEEDS::SOCIAL, 60}, {ANIMAL_NEEDS::HUNGER, 100}};
    EXPECT_EQ(HouseManager::FormatAnimalsData(records), "cat;(3.142, -1.000);80;45;60;100");
    EXPECT_EQ(HouseManager::FormatAnimalsData({}), "");

    auto read = HouseManager::ReadAnimalsData(
        "cat;(-12.500, -3.250);80;45;60;100|dog;(1.000, 2.000);1;2;3;4|cat;( 4.000 , 0.500);10;x;30;40|;(0,0);1;2;3;4");
    // Four records go in and two come out: the second cat overwrites the first but keeps its place
    // ahead of dog, and the record with an empty name is dropped.
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].first, "cat");
    EXPECT_FLOAT_EQ(read[0].second.position[0], 4.0f);
    EXPECT_FLOAT_EQ(read[0].second.position[1], 0.5f);
    std::vector<int> needs;
    for (const AnimalNeedKVP& need : read[0].second.savedNeeds) needs.push_back(need.value);
    EXPECT_EQ(needs, (std::vector<int>{10, 0, 30, 40})) << "text that does not parse reads as 0";
    EXPECT_EQ(read[1].first, "dog");
}

TEST_F(HouseRecordsTest, ADamagedCreatureRecordIsLoggedAndSkippedAndTheOthersLoad) {
    {
        // Three records are damaged in different ways: fox has no parentheses, owl has letters for
        // coordinates, and bee has no fields at all. An unreadable position costs the whole
        // record, while an unreadable need only reads as 0.
        auto read = HouseManager::ReadAnimalsData("cat;(1.000, 2.000);1;2;3;4|fox;1.000, 2.000;5|owl;(a, b);1|bee|"
                                                  "dog;(5.000, -1.000);9;9;9");
        ASSERT_EQ(read.size(), 2u);
        EXPECT_EQ(read[0].first, "cat");
        EXPECT_EQ(read[1].first, "dog");
        EXPECT_EQ(read[1].second.savedNeeds.back().value, 0) << "a missing need reads as 0";
    }
    EXPECT_EQ(log.CountContaining("Animal_House_Data: the record"), 3) << log.Dump();
}

TEST_F(HouseRecordsTest, FloorRecordsRoundTripAndShortOnesTakeTheDefaults) {
    auto coin = std::make_shared<CollectibleData>();
    coin->key = "K";
    coin->amount = 1;
    coin->position = {4, 0.864f, -2};
    coin->showHintIfNotPickedUp = true;
    coin->expires = true;
    coin->dropAnimated = true;
    auto food = std::make_shared<CollectibleData>();
    food->type = CollectibleType::Food;
    food->key = "milk";
    food->amount = 2;
    food->position = {-1.25f, 0, 0.5f};
    food->id = "bottle-1";
    const std::string text = HouseManager::FormatCollectables({coin, food});
    EXPECT_EQ(text, "0;K;1;(4.000, 0.864, -2.000);True;;True;True|1;milk;2;(-1.250, 0.000, 0.500);False;bottle-1;False;False");
    // Compares text with text, which works because these coordinates have at most three decimals
    // and lose nothing when written.
    EXPECT_EQ(HouseManager::FormatCollectables(HouseManager::ReadCollectables(text)), text);

    // The first record ends after its position, so the later fields take defaults, and its amount
    // x becomes 0. The second is dropped because its type is not a number.
    auto read = HouseManager::ReadCollectables("1;apple;x;(1, 2, 3)|oops;K;1;(0,0,0)|0;star;3;(0, 0, 0);TRUE");
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->type, CollectibleType::Food);
    EXPECT_EQ(read[0]->amount, 0);
    EXPECT_FALSE(read[0]->showHintIfNotPickedUp);
    EXPECT_EQ(read[0]->id, "");
    EXPECT_FALSE(read[0]->expires);
    EXPECT_FALSE(read[0]->dropAnimated);
    EXPECT_TRUE(read[1]->showHintIfNotPickedUp) << "booleans ignore case";
    EXPECT_TRUE(HouseManager::ReadCollectables("").empty());
}

TEST_F(HouseRecordsTest, ThePauseWritesBothKeysInTheHouseAndOnlyTheCreaturesElsewhere) {
    SavedData::SetString(HouseManager::collectableString, "0;star;1;(0.000, 0.000, 0.000);False;;False;False");
    HouseManager* manager = MakeManager();
    ASSERT_EQ(manager->collectablesData.size(), 1u);
    manager->SetAnimalHouseData("cat", 1, 2, {{ANIMAL_NEEDS::ENERGY, 7}});
    // Emptying the live list makes the check meaningful: a pause that wrote the floor here would
    // replace the saved star with an empty string.
    manager->collectablesData.clear();
    manager->OnApplicationPause(true);
    EXPECT_EQ(SavedData::GetString(HouseManager::AnimalString, "-"), "cat;(1.000, 2.000);7");
    EXPECT_EQ(SavedData::GetString(HouseManager::collectableString, "-"),
              "0;star;1;(0.000, 0.000, 0.000);False;;False;False") << "outside the house the floor stays as saved";

    MakeHouse();
    auto coin = std::make_shared<CollectibleData>();
    auto* object = engine::GameObject::Create("coin");
    object->transform()->SetPosition({3, 1, -1});
    // The pair ties the record to its scene object. The record's own position is never set, so the
    // saved (3, 1, -1) can only come from the object's transform.
    house->collectibleRewards.push_back({object, coin});
    manager->AddCollectable(coin);
    manager->AddCollectable(coin);
    manager->OnApplicationPause(true);
    EXPECT_EQ(SavedData::GetString(HouseManager::collectableString, "-"),
              "0;;0;(3.000, 1.000, -1.000);False;;False;False") << "listed once, at its live position";
}

TEST_F(HouseRecordsTest, RemovingTheLastPickupMarksTheIntroCurrencyEveryTime) {
    MakeHouse();
    HouseManager* manager = MakeManager();
    int pickedUp = 0;
    // The event is static and the lambda holds a reference to a local, so the token must be
    // removed before the test returns.
    auto token = HouseController::OnIntroCurrencyPickedUp.Add([&] { ++pickedUp; });
    auto first = std::make_shared<CollectibleData>();
    auto second = std::make_shared<CollectibleData>();
    for (const auto& record : {first, second}) {
        house->collectibleRewards.push_back({engine::GameObject::Create("coin"), record});
        manager->AddCollectable(record);
    }
    manager->RemoveCollectable(first, false);
    EXPECT_EQ(pickedUp, 0);
    manager->RemoveCollectable(second, false);
    EXPECT_EQ(pickedUp, 1);
    EXPECT_EQ(ItemManager::TutorialStage(), 2);
    // The list is already empty and this record is gone, yet the event fires again: what counts is
    // that nothing is left after the call, not that something was removed.
    manager->RemoveCollectable(second, false);
    EXPECT_EQ(pickedUp, 2);
    HouseController::OnIntroCurrencyPickedUp.Remove(token);
}

}  // namespace

TEST_F(HouseRecordsTest, CreaturesAndItemsKeepTheirRecordsThroughTheLiveKeeperOnly) {
    EXPECT_EQ(engine::Service<IHouseRecords>::Get(), nullptr);
    HouseManager* keeper = MakeManager();
    IHouseRecords* records = engine::Service<IHouseRecords>::Get();
    IFloorRecords* floor = engine::Service<IFloorRecords>::Get();
    ASSERT_TRUE(records && floor);
    auto pickup = std::make_shared<CollectibleData>();
    floor->AddCollectable(pickup);
    // Shared pointers compare by address, so this proves the keeper holds the very same record,
    // not an equal copy.
    EXPECT_EQ(keeper->collectablesData, std::vector<std::shared_ptr<CollectibleData>>{pickup});

    // A second keeper gives itself up at once and leaves the first one answering.
    engine::DestroyImmediate(MakeManager()->gameObject());
    // Destroying the rival must not withdraw the first keeper's registration. This is an assert
    // because the next line calls through the pointer.
    ASSERT_EQ(engine::Service<IFloorRecords>::Get(), floor);
    floor->RemoveCollectable(pickup, false);
    EXPECT_TRUE(keeper->collectablesData.empty());

    engine::DestroyImmediate(keeper->gameObject());
    EXPECT_EQ(engine::Service<IHouseRecords>::Get(), nullptr);
    EXPECT_EQ(engine::Service<IFloorRecords>::Get(), nullptr);
}
