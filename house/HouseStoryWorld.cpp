/*
 * Answers the story manager's questions about the nursery bed, active items, rooms and item boxes,
 * and clears currency pickups off the floor for a save conversion. One object registers itself
 * under two services in Awake and withdraws from both in OnDestroy. Room requests go through Rooms
 * and Room, which turn a number into a checked list entry, and item box requests share BoxOf,
 * which searches the registry's active boxes by tag. Apart from the calls that unlock a room, open
 * a box or remove pickups, the methods only read.
 */
#include "house/HouseStoryWorld.h"

#include <algorithm>

#include "creatures/Baby.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "house/HouseController.h"
#include "house/HouseManager.h"
#include "house/RoomData.h"
#include "items/boxes/ItemBox.h"
#include "items/framework/ItemBase.h"
#include "items/nursery/NurseryBed.h"
#include "items/registry/ItemManager.h"
#include "platform/Log.h"

void HouseStoryWorld::Awake() {
    engine::Service<IStoryRequirementWorld>::Set(this);
    engine::Service<IStoryConversionWorld>::Set(this);
}

void HouseStoryWorld::OnDestroy() {
    engine::Service<IStoryRequirementWorld>::Clear(this);
    engine::Service<IStoryConversionWorld>::Clear(this);
}

int HouseStoryWorld::BabiesInNurseryBed() {
    HouseController* house = HouseController::Instance.get();
    auto* bed = house ? dynamic_cast<NurseryBed*>(house->nurseryBed.get()) : nullptr;
    if (!bed) return 0;
    int babies = 0;
    // Regular and extra slots count alike. The cast leaves out slots whose occupant is not a Baby.
    for (const std::vector<GenericBabySlot>* slots : {&bed->bedSlots, &bed->extraBedSlots})
        for (const GenericBabySlot& slot : *slots)
            if (slot.activeBabyAnimal && dynamic_cast<Baby*>(slot.activeBabyAnimal.get())) ++babies;
    return babies;
}

bool HouseStoryWorld::IsItemActive(const std::string& itemTag) {
    ItemManager* registry = ItemManager::Instance.get();
    if (!registry) return false;
    auto found = registry->activeItemDict.find(itemTag);
    // Being registered is not enough: the entry must still point to an item, and that item must be
    // active in the hierarchy, so one under a switched-off parent does not count.
    return found != registry->activeItemDict.end() && found->second && found->second->gameObject()->activeInHierarchy();
}

std::vector<RoomData*> HouseStoryWorld::Rooms() const {
    // Room numbers are positions in this list, so they mean the same room only as long as the
    // order stays the same. The scene search stands in while there is no house or its list is
    // still empty.
    if (HouseController* house = HouseController::Instance.get(); house && !house->rooms.empty()) return house->rooms;
    return engine::FindObjectsOfType<RoomData>(true);
}

RoomData* HouseStoryWorld::Room(int room) const {
    const std::vector<RoomData*> rooms = Rooms();
    // Valid numbers run from 0 to one less than the room count. With four rooms, both -1 and 4 are
    // logged and give null, which the callers turn into an empty key, no action or false.
    if (room < 0 || room >= static_cast<int>(rooms.size())) {
        platform::Log::Error("HouseStoryWorld: there is no room " + std::to_string(room));
        return nullptr;
    }
    return rooms[static_cast<std::size_t>(room)];
}

int HouseStoryWorld::RoomCount() { return static_cast<int>(Rooms().size()); }

std::string HouseStoryWorld::GetRequiredSTKey(int room) {
    RoomData* data = Room(room);
    return data ? data->GetRequiredSTKey() : std::string();
}

void HouseStoryWorld::SetUnlockEntireRoom(int room) {
    if (RoomData* data = Room(room)) data->SetUnlockEntireRoom(true);
}

bool HouseStoryWorld::IsRoomUnlockedEntirely(int room) {
    RoomData* data = Room(room);
    return data && data->unlockEntireRoom;
}

std::vector<std::string> HouseStoryWorld::ActiveItemBoxItems() {
    std::vector<std::string> tags;
    if (ItemManager* registry = ItemManager::Instance.get())
        for (const engine::Ref<ItemBox>& box : registry->activeItemBoxList)
            if (box && box->item) tags.push_back(box->item->itemTag);
    return tags;
}

ItemBox* HouseStoryWorld::BoxOf(const std::string& itemTag) const {
    if (ItemManager* registry = ItemManager::Instance.get())
        for (const engine::Ref<ItemBox>& box : registry->activeItemBoxList)
            if (box && box->item && box->item->itemTag == itemTag) return box.get();
    return nullptr;
}

int HouseStoryWorld::GetRoomOfItem(const std::string& itemTag) {
    ItemBox* box = BoxOf(itemTag);
    if (!box) return -1;
    const float x = box->item->transform()->position().x;
    const std::vector<RoomData*> rooms = Rooms();
    // Only the item's x decides, and the first room containing it wins. Empty entries are skipped
    // without shifting the numbers of the rooms after them. The result is -1 if no active box
    // holds the item or no room contains its x.
    for (std::size_t i = 0; i < rooms.size(); ++i)
        if (rooms[i] && rooms[i]->ContainsX(x)) return static_cast<int>(i);
    return -1;
}

void HouseStoryWorld::OpenItemBox(const std::string& itemTag) {
    ItemBox* box = BoxOf(itemTag);
    if (!box) return;
    // The item is reached through the box, so it is switched on first and the box is destroyed
    // last.
    box->item->gameObject()->SetActive(true);
    box->SetUnlocked();
    box->Destroy();
}

std::vector<IStoryConversionWorld::FloorCurrency> HouseStoryWorld::RemoveFloorCurrencyPickups() {
    std::vector<FloorCurrency> removed;
    HouseManager* records = HouseManager::Instance.get();
    if (!records) return removed;
    auto& list = records->collectablesData;
    // Walking from the back keeps the erase below from moving entries not yet visited. Testing
    // before decrementing lets the unsigned index stop at 0 without wrapping: three entries are
    // visited as 2, 1, 0. The removed pickups are therefore returned last to first.
    for (std::size_t i = list.size(); i-- > 0;) {
        if (!list[i] || list[i]->type != CollectibleType::Currency) continue;
        removed.push_back({list[i]->key, list[i]->amount});
        // The house is told while the entry still exists; after the erase, index i no longer
        // refers to it.
        if (HouseController* house = HouseController::Instance.get()) house->ForgetCollectable(list[i]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Saved once after the loop, so the stored list matches the one in memory without a write for
    // each pickup.
    records->SaveCollectableItems();
    return removed;
}
