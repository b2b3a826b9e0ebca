// The house's answers to what creatures and items ask of it, and what the item sections' builder
// hands it.
#include "house/HouseCreatureServices.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Service.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "house/CollectibleReward.h"
#include "house/HouseController.h"
#include "house/RoomData.h"
#include "house/hints/SlotHint.h"
#include "items/machines/BabyFoodMachine.h"
#include "items/nursery/NurseryBed.h"

// Puts this one object behind all three service types, so every asker reaches the same house
// through it. The house is held by reference, so it has to outlive this object.
HouseCreatureServices::HouseCreatureServices(HouseController& house) : house_(house) {
    engine::Service<IHouseForCreatures>::Set(this);
    engine::Service<IHouseForItems>::Set(this);
    engine::Service<ISlotHints>::Set(this);
}

// Withdraws the three registrations the constructor made. A registration added there needs its
// counterpart here, or the service would go on pointing at a destroyed object.
HouseCreatureServices::~HouseCreatureServices() {
    engine::Service<IHouseForCreatures>::Clear(this);
    engine::Service<IHouseForItems>::Clear(this);
    engine::Service<ISlotHints>::Clear(this);
}

float HouseCreatureServices::GetFloorYFromZ(float z) const { return house_.GetFloorYFromZ(z); }

bool HouseCreatureServices::CheckHouseAreaAccessibility(GrownAnimal* animal, engine::Vec3 target) {
    return house_.CheckHouseAreaAccessibility(animal, target);
}

// Without a confiner there is no active area to measure, so the answer is empty instead of a
// zero-sized box. Callers must check the optional before they read the bounds.
std::optional<engine::Bounds> HouseCreatureServices::ActiveAreaBounds() const {
    if (!house_.activeAreaConfiner) return std::nullopt;
    return house_.ActiveArea();
}

void HouseCreatureServices::RecalculateActiveArea() { house_.RecalculateActiveArea(); }

void HouseCreatureServices::TrackAnimalDrag(GrownAnimal* animal) { house_.TrackAnimalDrag(animal); }

// Removes each entry equal to the animal, and leaves the list as it is when the animal was not
// being tracked.
void HouseCreatureServices::ForgetAnimalDrag(GrownAnimal* animal) { std::erase(house_.draggedAnimals, animal); }

// The first room with the key decides. An unknown key gives the same false as a room that is there
// but not active, so false does not prove that the room exists.
bool HouseCreatureServices::IsRoomActive(const std::string& roomKey) const {
    for (RoomData* room : house_.rooms)
        if (room && room->GetRoomKey() == roomKey) return room->isActive;
    return false;
}

bool HouseCreatureServices::HasBabyFoodMachine() const { return static_cast<bool>(house_.babyFoodMachine); }

bool HouseCreatureServices::IsMilkMachineUnlocked() const { return house_.IsMilkMachineUnlocked(); }

// The house keeps the bed as a plain ItemBase, so its real type is tested here; with no bed, or an
// item of another type, the result is null. The leading :: is needed because this method's own
// name hides the class inside this scope.
INurseryBedForGrowth* HouseCreatureServices::NurseryBed() {
    return dynamic_cast<::NurseryBed*>(house_.nurseryBed.get());
}

// A reference member stays non-const even inside a const method, so the cast is what makes this
// call go through the controller's const side. IsFirstTimePlaying does the same.
engine::GameObject* HouseCreatureServices::GetAnimalObject(const std::string& animalKey) const {
    return static_cast<const HouseController&>(house_).GetAnimalObject(animalKey);
}

Egg* HouseCreatureServices::SpawnEgg(const std::string& animalKey, engine::Vec3 position) {
    return house_.SpawnEgg(animalKey, position);
}

Baby* HouseCreatureServices::SpawnBaby(const std::string& animalKey, engine::Vec3 position) {
    return house_.SpawnBaby(animalKey, position);
}

Kid* HouseCreatureServices::SpawnKid(const std::string& animalKey, engine::Vec3 position) {
    return house_.SpawnKid(animalKey, position);
}

Adult* HouseCreatureServices::SpawnAdult(const std::string& animalKey, engine::Vec3 position) {
    return house_.SpawnAdult(animalKey, position);
}

// Hands out the house's own item, not a copy, so the reference is good only as long as the house
// is. HungerEmoticon works the same way.
EmoticonItem& HouseCreatureServices::SleepEmoticon() { return house_.sleepEmoticon; }

EmoticonItem& HouseCreatureServices::HungerEmoticon(bool adult) {
    return adult ? house_.hungerEmoticonAdult : house_.hungerEmoticonKid;
}

std::string HouseCreatureServices::RewardStarCurrency() const { return house_.rewardStarCurrency.name; }

bool HouseCreatureServices::IsAdultBeingDragged() const { return house_.isAdultBeingDragged; }
bool HouseCreatureServices::IsKidBeingDragged() const { return house_.isKidBeingDragged; }
bool HouseCreatureServices::IsBirdBeingDragged() const { return house_.isBirdBeingDragged; }
bool HouseCreatureServices::IsFluffinBeingDragged() const { return house_.isFluffinBeingDragged; }
bool HouseCreatureServices::DraggedAnimalsWantToSleep() const { return house_.DraggedAnimalsWantToSleep(); }

bool HouseCreatureServices::IsFirstTimePlaying() const {
    return static_cast<const HouseController&>(house_).IsFirstTimePlaying();
}

void HouseCreatureServices::SetNurseryBed(ItemBase* bed) { house_.nurseryBed = bed; }

// Gives back whatever item was set, while NurseryBed() answers only when that item really is a
// NurseryBed.
ItemBase* HouseCreatureServices::GetNurseryBed() const { return house_.nurseryBed.get(); }

void HouseCreatureServices::SetBabyFoodMachine(BabyFoodMachine* machine) { house_.babyFoodMachine = machine; }

// Only the machine that is registered at the moment can clear the entry. If machine A was set and
// then B took its place, a late call for A changes nothing and B stays.
void HouseCreatureServices::ForgetBabyFoodMachine(const BabyFoodMachine* machine) {
    if (house_.babyFoodMachine.get() == machine) house_.babyFoodMachine.reset();
}

// An entry may outlast its object, so the length of the list says nothing. Three entries whose
// objects are all gone still answer false.
bool HouseCreatureServices::HasFloorFood() const {
    for (const auto& thing : house_.foodItems)
        if (thing.object) return true;
    return false;
}

void HouseCreatureServices::AddFloorFood(engine::GameObject* food, const std::shared_ptr<CollectibleData>& record) {
    house_.foodItems.push_back({food, record});
}

// Returns null when the house could not spawn the reward. Otherwise the pickup is either collected
// on the spot or starts its drop animation, never both, and its object is returned in both cases.
engine::GameObject* HouseCreatureServices::DropPickup(engine::Vec3 position, const std::string& currency, int amount,
                                                      engine::Vec3 dropForce, bool collectNow) {
    CollectibleReward* pickup = house_.SpawnCollectableReward(position, currency, amount, false, dropForce, false, "", true, true);
    if (!pickup) return nullptr;
    if (collectNow) {
        pickup->CollectReward();
        return pickup->gameObject();
    }
    pickup->StartDropAnimation();
    return pickup->gameObject();
}

// An item that belongs to no room counts as not unlocking with one.
bool HouseCreatureServices::UnlocksWithItsRoom(const ItemBase* item) const {
    const RoomData* room = house_.GetRoomDataOfItem(item);
    return room && room->unlockEntireRoom;
}

ItemBox* HouseCreatureServices::SpawnItemBox(BoxType variant) { return house_.SpawnItemBox(variant); }

std::string HouseCreatureServices::RewardCurrency() const { return house_.rewardCurrency.name; }

bool HouseCreatureServices::CheckPointWithinBufferedConfiner(float x, float buffer) const {
    return house_.CheckPointWithinBufferedConfiner(x, buffer);
}

// Rooms that are not active are left out even if they cover x. A point covered by two active rooms
// and one inactive room gives 2, and a point outside them all gives 0.
int HouseCreatureServices::ActiveRoomsContaining(float x) {
    int count = 0;
    for (RoomData* room : house_.rooms)
        if (room && room->isActive && room->ContainsX(x)) ++count;
    return count;
}

// The house may have no hint to lend, and then the request is dropped without a word to the
// caller.
void HouseCreatureServices::ShowHint(engine::Transform* at, const Slot* slot, const engine::SkeletonComponent* skeleton) {
    if (SlotHint* hint = house_.GetItemHint()) hint->ShowHint(at, slot, skeleton);
}

void HouseCreatureServices::HideHints(engine::Transform* at) { house_.HideHints(at); }

// ---- What the item sections' builder hands the house ----

void HouseController::SetItemBoxTemplate(engine::Template box, std::vector<std::shared_ptr<engine::Sprite>> pictures) {
    // Both arguments arrive by value, so moving them passes the caller's copies on without
    // duplicating the list of pictures.
    itemBoxSprites = std::move(pictures);
    itemBoxPrefab = std::move(box);
}

void HouseController::SetFoodTemplate(engine::Template food) { foodTemplate = std::move(food); }

// Searches the rooms the engine finds, not the house's own list that IsRoomActive goes through.
// The early return keeps an empty key from matching a room whose key is empty too; an unknown key
// also gives null.
engine::Transform* HouseController::RoomTransform(const std::string& key) {
    if (key.empty()) return nullptr;
    for (RoomData* room : engine::FindObjectsOfType<RoomData>(true))
        if (room->GetRoomKey() == key) return room->transform();
    return nullptr;
}
