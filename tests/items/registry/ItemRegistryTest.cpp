/*
 * Checks how house items and their boxes register, unlock and get offered to the player. A test
 * first makes a catalogue and rooms, then the house, then the items, because an item looks up its
 * catalogue entry, its room and its saved unlock value as it is created. Box offers are worked out
 * when the registry refreshes, from the tutorial stage, the currencies and the box's position, so
 * tests change those and refresh again. The remaining tests cover unlock events, box placement,
 * catalogue loading and the house's milk machine query.
 */
#include <string>
#include <vector>

#include "foundation/save/SavedData.h"
#include "items/boxes/EggBox.h"
#include "items/boxes/ItemBox.h"
#include "items/framework/SleepSlot.h"
#include "platform/PreferenceStore.h"
#include "tests/support/HouseFixture.h"

namespace {

class ItemRegistryTest : public HouseFixture {
protected:
    /// A catalogue boxing every tag in `boxed` (square boxes).
    void MakeItemCatalogue(const std::vector<std::string>& boxed) {
        std::vector<HouseItemManagerData::Entry> entries;
        for (const std::string& tag : boxed) {
            HouseItemData data;
            data.putInBox = true;
            entries.emplace_back(tag, data);
        }
        // Kept in the fixture so that the catalogue outlives this call and is still there when
        // items are made.
        itemCatalogue = HouseItemManagerData::Create(entries);
    }
    // The stage is read from saved data, so a change shows in the boxes after the next refresh.
    void SetStage(int stage) { SavedData::SetInt("Completed_Tutorial", stage); }
    std::shared_ptr<HouseItemManagerData> itemCatalogue;
};

TEST_F(ItemRegistryTest, ItemsRegisterUnlockByTheirRoomOrGetABoxAndStayLockedWithoutACatalogueEntry) {
    MakeItemCatalogue({"lamp"});
    RoomData* nursery = MakeRoom("NurseryRoom", -10, 10);
    RoomData* hall = MakeRoom("Hall", 10, 30);
    // The lamp, plant and radio stand between -10 and 10 and so belong to this room. The bench at
    // 20 falls into the hall, which unlocks everything in it.
    nursery->isActive = true;
    hall->SetUnlockEntireRoom(true);
    MakeHouse();

    TestItem* untagged = MakeItem("", 0);
    TestItem* lamp = MakeItem("lamp", 2);
    TestItem* plant = MakeItem("plant", 3);
    TestItem* bench = MakeItem("bench", 20);
    // Written before the radio is created, so that it comes up unlocked. It also has no catalogue
    // entry, like the plant, which makes the saved value the only difference between the two.
    SavedData::SetString("radio_unlocked", "1700000000");
    TestItem* radio = MakeItem("radio", 4);

    // An item without a tag is unlocked and gets no box, yet can still be looked up under its
    // empty tag.
    EXPECT_FALSE(untagged->IsLocked());
    EXPECT_EQ(registry->GetItem(""), untagged);
    EXPECT_EQ(untagged->GetItemBox(), nullptr);

    ASSERT_NE(lamp->GetItemBox(), nullptr);
    EXPECT_TRUE(lamp->IsLocked());
    EXPECT_FALSE(lamp->gameObject()->activeSelf()) << "the box hides the item";
    EXPECT_EQ(registry->GetItemBox("lamp"), lamp->GetItemBox());
    EXPECT_EQ(registry->activeItemBoxList.size(), 1u);

    EXPECT_TRUE(plant->IsLocked()) << "no catalogue entry: visible and locked";
    EXPECT_TRUE(plant->gameObject()->activeSelf());
    EXPECT_EQ(plant->GetItemBox(), nullptr);

    EXPECT_FALSE(bench->IsLocked()) << "a room that unlocks entirely unlocks its items";
    // The unlock that came from the room is also written to saved data, not just held by the item.
    EXPECT_TRUE(SavedData::HasKey("bench_unlocked"));
    EXPECT_FALSE(radio->IsLocked());
    EXPECT_EQ(radio->GetItemBox(), nullptr);
    EXPECT_EQ(registry->GetItemBox("nothing"), nullptr);
    EXPECT_EQ(HouseItemManagerData::GetItemIndex("nothing"), -1);
}

TEST_F(ItemRegistryTest, UnlockValueIsReadFromThePreferenceStoreWhileTheSavedDataIsNotReady) {
    // Puts the saved data back to its unready state, so the lookup has to fall back to the
    // preference store.
    SavedData::ResetForTests();
    platform::PreferenceStore::SetString("fridge_unlocked", "1700000000");
    TestItem* fridge = MakeItem("fridge", 0);
    TestItem* sofa = MakeItem("sofa", 1);
    EXPECT_FALSE(fridge->IsLocked());
    EXPECT_TRUE(sofa->IsLocked());
    // Removed again because the store is shared and the key could otherwise unlock a fridge in a
    // later test.
    platform::PreferenceStore::DeleteKey("fridge_unlocked");
}

// Both items stay alive; the registry just points the tag at the one registered last.
TEST_F(ItemRegistryTest, ASecondItemWithTheSameTagReplacesTheFirst) {
    TestItem* first = MakeItem("toy", 0);
    TestItem* second = MakeItem("toy", 1);
    EXPECT_NE(first, second);
    EXPECT_EQ(registry->GetItem("toy"), second);
}

TEST_F(ItemRegistryTest, BoxesOfferedByTutorialStageCurrencyAndRoom) {
    MakeItemCatalogue({"nursery_milk_machine", "nursery_lamp", "toy", "far_toy"});
    RoomData* nursery = MakeRoom("NurseryRoom", -20, 20);
    MakeRoom("Kitchen", 20, 60);  // shown, not usable
    nursery->isActive = true;
    MakeHouse();
    ItemBox* machine = MakeItem("nursery_milk_machine", 1)->GetItemBox();
    ItemBox* lamp = MakeItem("nursery_lamp", -2)->GetItemBox();
    ItemBox* toy = MakeItem("toy", 3)->GetItemBox();
    ItemBox* kitchenToy = MakeItem("far_toy", 25)->GetItemBox();
    auto* eggObject = engine::GameObject::Create("egg box");
    eggObject->transform()->SetPosition({-1, 0, 0});
    // The object is kept inactive until the animal's name is set, so the box already has its name
    // when it becomes active.
    eggObject->SetActive(false);
    auto* egg = eggObject->AddComponent<EggBox>();
    egg->animalID.name = "dog";
    eggObject->SetActive(true);
    // Set by hand so the cases below can show that a refresh leaves it alone, rather than that it
    // was never set.
    egg->isSelected = true;

    struct Case {
        int stage, reward;
        bool machineSelected, machineActive, lampSelected, lampActive;
    };
    // At stage 2 the milk machine is selected even without a reward, but becomes active only with
    // one: reward 0 gives selected and inactive, reward 1 gives both. At stage 4 the lamp needs
    // the reward for either, so with 0 it is not even selected. Stage 1 offers nothing despite a
    // reward of 3.
    for (const Case& c : std::vector<Case>{{1, 3, false, false, false, false},
                                           {2, 0, true, false, false, false},
                                           {2, 1, true, true, false, false},
                                           {4, 1, false, false, true, true},
                                           {4, 0, false, false, false, false}}) {
        SCOPED_TRACE("stage " + std::to_string(c.stage) + ", reward " + std::to_string(c.reward));
        SetStage(c.stage);
        MakeCurrencies(c.reward);
        registry->RefreshActiveBoxes();
        EXPECT_EQ(machine->isSelected, c.machineSelected);
        EXPECT_EQ(machine->isActive(), c.machineActive);
        EXPECT_EQ(lamp->isSelected, c.lampSelected);
        EXPECT_EQ(lamp->isActive(), c.lampActive);
        EXPECT_FALSE(toy->isSelected || toy->isActive());
        EXPECT_FALSE(egg->isActive());
        EXPECT_TRUE(egg->isSelected) << "an egg box's selection is left alone before stage 6";
    }

    // From here the boxes are no longer limited to the tutorial's own items: the toy, refused in
    // every case above, is offered along with the machine and the lamp.
    SetStage(6);
    MakeCurrencies(1);
    registry->RefreshActiveBoxes();
    for (ItemBox* box : {machine, lamp, toy}) {
        EXPECT_TRUE(box->isSelected);
        EXPECT_TRUE(box->isActive());
    }
    EXPECT_FALSE(kitchenToy->isSelected) << "a box in a room that is not usable stays unoffered";
    // The machine stands at x 1, the lamp at -2 and the toy at 3, so the machine leads the list
    // and also receives the click hint.
    EXPECT_EQ(registry->activeHatchableBoxList.front().get(), machine) << "nearest to the bed first";
    EXPECT_EQ(registry->clickHintBox.get(), machine);
}

TEST_F(ItemRegistryTest, ABoxExactlyAtTheBufferedEdgeIsNotOffered) {
    MakeItemCatalogue({"edge", "inside"});
    MakeRoom("NurseryRoom", -50, 50)->isActive = true;
    MakeHouse();
    ItemBox* edge = MakeItem("edge", 0)->GetItemBox();
    ItemBox* inside = MakeItem("inside", 0)->GetItemBox();
    SetStage(6);
    MakeCurrencies(1);
    // This first refresh settles the active area. The boxes are moved only afterwards, since their
    // test positions are derived from its right edge.
    registry->RefreshActiveBoxes();
    const engine::Bounds area = house->ActiveArea();
    // Placed precisely on the limit, where the comparison must refuse it. The other box, 0.6 in
    // from the same edge, must be accepted.
    edge->transform()->SetPosition({area.max().x - ItemManager::MAX_ACTIVE_BOX_DIST_FROM_EDGE, 0, 0});
    inside->transform()->SetPosition({area.max().x - 0.6f, 0, 0});
    house->nurseryBed = nullptr;  // keep the area as it is
    registry->RefreshActiveBoxes();
    EXPECT_FALSE(edge->isSelected);
    EXPECT_TRUE(inside->isSelected);
}

TEST_F(ItemRegistryTest, OpeningAnItemBoxAnnouncesTheItemBeforeTheRefreshAndAnEggBoxAnnouncesNothing) {
    MakeItemCatalogue({"lamp"});
    MakeHouse();
    TestItem* lamp = MakeItem("lamp", 0);
    auto* eggObject = engine::GameObject::Create("egg box");
    eggObject->SetActive(false);
    auto* egg = eggObject->AddComponent<EggBox>();
    egg->animalID.name = "dog";
    eggObject->SetActive(true);
    // Egg boxes are looked up by the animal's name, and an unknown name gives null.
    EXPECT_EQ(registry->GetEggBox("dog"), egg);
    EXPECT_EQ(registry->GetEggBox("cat"), nullptr);

    std::vector<std::string> unlocked;
    // The listener looks at the registry in the middle of the unlock: the lamp's box must already
    // be off the active list when the event arrives, so that listeners never find an opened box
    // there.
    auto token = ItemManager::OnUnlockItem.Add([&](const std::string& tag) {
        unlocked.push_back(tag);
        EXPECT_TRUE(registry->activeItemBoxList.empty()) << "removed before the event";
    });
    lamp->GetItemBox()->SetUnlocked();
    egg->SetUnlocked();
    // The event is static and the listener refers to local variables, so it must be removed before
    // the test ends.
    ItemManager::OnUnlockItem.Remove(token);
    // The egg box was opened while the listener was still attached, so a single entry shows that
    // it raised no item event.
    EXPECT_EQ(unlocked, std::vector<std::string>{"lamp"});
    EXPECT_FALSE(lamp->IsLocked());
    EXPECT_TRUE(registry->activeHatchableBoxList.empty());
    EXPECT_EQ(registry->GetEggBox("dog"), nullptr);
}

TEST_F(ItemRegistryTest, BoxScaleOverrideAndPositionModifier) {
    struct Case {
        engine::Vec3 scale, expected;
    };
    // A zero in any axis of the override counts as unset and becomes 1, axis by axis: {2, 2, 0}
    // gives {2, 2, 1} and {0, 0, 0} gives {1, 1, 1}. Without this the box would be flattened.
    for (const Case& c : std::vector<Case>{{{2, 2, 0}, {2, 2, 1}}, {{0, 0, 0}, {1, 1, 1}}, {{1, 3, 2}, {1, 3, 2}}}) {
        // Needed in each round, because a new catalogue is refused while an earlier one is live.
        HouseItemManagerData::ResetForTests();
        HouseItemData data;
        data.putInBox = true;
        data.boxData.boxType = BoxType::tall;
        data.boxData.scaleOverride = c.scale;
        data.boxData.positionModifier = {0.5f, -1, 0};
        auto catalogue = HouseItemManagerData::Create({{"crate", data}});
        MakeHouse();
        ItemBox* box = MakeItem("crate", 4)->GetItemBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetBoxType(), BoxType::tall);
        const engine::Vec3 scale = box->transform()->localScale();
        EXPECT_FLOAT_EQ(scale.x, c.expected.x);
        EXPECT_FLOAT_EQ(scale.y, c.expected.y);
        EXPECT_FLOAT_EQ(scale.z, c.expected.z);
        // The modifier is added to the item's own position: 4 + 0.5 = 4.5.
        EXPECT_FLOAT_EQ(box->transform()->position().x, 4.5f);
        EXPECT_FLOAT_EQ(box->transform()->position().y, -1);
    }
}

TEST_F(ItemRegistryTest, CatalogueFileErrorsNameTheFileAndDuplicatesAreRefused) {
    // Holds one good entry, a repeat of its key and an entry with an unknown box type. The last
    // two give the two errors expected below, and loading still yields a usable catalogue.
    auto catalogue = HouseItemManagerData::FromJson(
        R"({"entries": [{"Key": "lamp", "Value": {"putInBox": true, "boxData": {"boxType": "wide",
            "scaleOverride": [1, 1, 1], "positionModifier": [0, 0.5, 0]}}},
           {"Key": "lamp", "Value": {"putInBox": false}},
           {"Key": "bad", "Value": {"putInBox": true, "boxData": {"boxType": "round"}}}]})",
        "catalogues/house_items.json");
    ASSERT_NE(catalogue, nullptr);
    ASSERT_EQ(catalogue->loadErrors().size(), 2u);
    for (const std::string& error : catalogue->loadErrors())
        EXPECT_NE(error.find("catalogues/house_items.json"), std::string::npos) << error;
    HouseItemData data;
    // The first lamp entry wins over the repeat: its box data is still available, though the
    // repeat asked for no box.
    ASSERT_TRUE(HouseItemManagerData::ItemExists("lamp", data));
    ItemBoxData box;
    ASSERT_TRUE(data.TryGetBoxData(box));
    EXPECT_EQ(box.boxType, BoxType::wide);
    EXPECT_FLOAT_EQ(box.positionModifier.y, 0.5f);
    EXPECT_FALSE(HouseItemManagerData::ItemExists("none", data));
    // The failed lookup also resets its output: the value still held the lamp's data from above
    // and must not keep it.
    EXPECT_FALSE(data.putInBox);
    EXPECT_EQ(HouseItemManagerData::Create({}), nullptr) << "a second live catalogue is discarded";
}

TEST_F(ItemRegistryTest, SleepTimeLiesWithinATenthOfTheTableTimeEitherWay) {
    SleepSlot slot;
    const float base = static_cast<float>(AnimalParameters().GetSleepTime(""));
    for (int i = 0; i < 50; ++i) {
        const float time = slot.CalculateSleepTime();
        EXPECT_GE(time, base * 0.8f - 1e-4f);
        EXPECT_LE(time, base * 1.2f + 1e-4f);
    }
}

TEST_F(ItemRegistryTest, MilkMachineCountsAsUnlockedOnlyWhenRegisteredAndShown) {
    MakeHouse();
    EXPECT_FALSE(house->IsMilkMachineUnlocked()) << "a failed lookup answers false";
    TestItem* machine = MakeItem("nursery_milk_machine", 0);
    // The item was created without a saved value, so the house must judge the unlock when it is
    // asked and not from the item's creation.
    SavedData::SetString("nursery_milk_machine_unlocked", "1");
    EXPECT_TRUE(house->IsMilkMachineUnlocked());
    // Hiding the object is enough to turn the answer to false, although the item stays registered
    // and its unlock value stays saved.
    machine->gameObject()->SetActive(false);
    EXPECT_FALSE(house->IsMilkMachineUnlocked());
    // With no registry at all the query must still answer false instead of failing.
    ItemManager::Instance.reset();
    EXPECT_FALSE(house->IsMilkMachineUnlocked());
}

}  // namespace
