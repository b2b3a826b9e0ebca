/*
 * Adapts a HouseController to the interfaces that creatures, items and slot hints are written
 * against, so they need not know the controller itself. Callers find the object through the
 * service locator, and each call is answered from the controller's state at that moment. The
 * adapter stores nothing but its reference to the house, so there is no copy that could go stale.
 * It must be made after the house exists and destroyed before the house's members are gone.
 */
#pragma once
#include <memory>
#include <string>

#include "creatures/ISlotHints.h"
#include "items/IHouseForItems.h"

// A forward declaration is enough for the reference below, and it spares those who include this
// header the whole controller.
class HouseController;

/// The live house as creatures and items ask it (`IHouseForCreatures`, `IHouseForItems`, the
/// slot-hint pool). The house makes one when it wakes, which registers itself with the service
/// locator, and drops it when it goes.
class HouseCreatureServices final : public IHouseForItems, public ISlotHints {
public:
    explicit HouseCreatureServices(HouseController& house);
    ~HouseCreatureServices() override;
    // The service locator holds this object's address. A copy would share the house without being
    // registered, and its destructor would then try to withdraw services it never set, so copying
    // is ruled out.
    HouseCreatureServices(const HouseCreatureServices&) = delete;
    HouseCreatureServices& operator=(const HouseCreatureServices&) = delete;

    // IHouseForCreatures
    float GetFloorYFromZ(float z) const override;
    bool CheckHouseAreaAccessibility(GrownAnimal* animal, engine::Vec3 target) override;
    std::optional<engine::Bounds> ActiveAreaBounds() const override;
    void RecalculateActiveArea() override;
    void TrackAnimalDrag(GrownAnimal* animal) override;
    void ForgetAnimalDrag(GrownAnimal* animal) override;
    bool IsRoomActive(const std::string& roomKey) const override;
    bool HasBabyFoodMachine() const override;
    bool IsMilkMachineUnlocked() const override;
    // Null when there is no bed of the expected type, so callers must check.
    INurseryBedForGrowth* NurseryBed() override;
    // A lookup by key that can come back null; HouseManager, for one, checks it before use.
    engine::GameObject* GetAnimalObject(const std::string& animalKey) const override;
    Egg* SpawnEgg(const std::string& animalKey, engine::Vec3 position) override;
    Baby* SpawnBaby(const std::string& animalKey, engine::Vec3 position) override;
    Kid* SpawnKid(const std::string& animalKey, engine::Vec3 position) override;
    Adult* SpawnAdult(const std::string& animalKey, engine::Vec3 position) override;
    EmoticonItem& SleepEmoticon() override;
    EmoticonItem& HungerEmoticon(bool adult) override;
    std::string RewardStarCurrency() const override;

    // IHouseForItems
    bool IsAdultBeingDragged() const override;
    bool IsKidBeingDragged() const override;
    bool IsBirdBeingDragged() const override;
    bool IsFluffinBeingDragged() const override;
    bool DraggedAnimalsWantToSleep() const override;
    bool IsFirstTimePlaying() const override;
    void SetNurseryBed(ItemBase* bed) override;
    ItemBase* GetNurseryBed() const override;
    void SetBabyFoodMachine(BabyFoodMachine* machine) override;
    // Has an effect only if the given machine is the one set last.
    void ForgetBabyFoodMachine(const BabyFoodMachine* machine) override;
    void AddFloorFood(engine::GameObject* food, const std::shared_ptr<CollectibleData>& record) override;
    bool HasFloorFood() const override;
    engine::GameObject* DropPickup(engine::Vec3 position, const std::string& currency, int amount, engine::Vec3 dropForce,
                                   bool collectNow) override;
    bool UnlocksWithItsRoom(const ItemBase* item) const override;
    ItemBox* SpawnItemBox(BoxType variant) override;
    std::string RewardCurrency() const override;
    bool CheckPointWithinBufferedConfiner(float x, float buffer) const override;
    int ActiveRoomsContaining(float x) override;

    // ISlotHints
    void ShowHint(engine::Transform* at, const Slot* slot, const engine::SkeletonComponent* skeleton) override;
    void HideHints(engine::Transform* at) override;

private:
    // Not owned. Being a reference, it can be neither empty nor pointed at another house later.
    HouseController& house_;
};
