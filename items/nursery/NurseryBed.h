#pragma once
#include <string>
#include <vector>

#include "creatures/IHouseForCreatures.h"
#include "creatures/registry/AnimalManager.h"
#include "engine/core/Event.h"
#include "items/framework/GenericBabySlot.h"
#include "items/framework/ItemBase.h"

class Animal;
class BabyAnimal;

/// The nursery's bed: home of every egg and baby, in a bed slot or, when those are full, an
/// extra slot. The layout is saved under one key and restored when the house loads.
class NurseryBed : public ItemBase, public INurseryBedForGrowth {
public:
    static constexpr const char* KEY_SAVEDATA_SLOT_ANIMALS = "Nursery_Bed_Slots";
    static constexpr int PILLOW_ANIMATION_COUNT = 4;

    static inline engine::Event<int> OnBedSlotChange{true};
    /// An egg or baby was placed while the house loads.
    static inline engine::Event<const std::string&, AnimalManager::AnimalStage> OnAnimalLoaded{true};

    std::vector<GenericBabySlot> bedSlots;
    std::vector<GenericBabySlot> extraBedSlots;
    std::vector<GenericSlot> watchSlots;
    /// The saved layout split on ";".
    std::vector<std::string> slotsArray;

    void Awake() override;
    void OnDestroy() override;

    void OnLoadAnimal(const std::string& animalKey, AnimalManager::AnimalStage stage);
    void OnUnlockAnimal(const std::string& animalKey);
    Animal* AddToSlotSpawn(int slot, const std::string& animalKey, bool save);
    Animal* AddToExtraSlotSpawn(const std::string& animalKey, int slot, bool save);
    /// Into the first free bed slot, else an extra slot with the basket skin.
    Animal* AddToSlotSpawnDebug(const std::string& animalKey, bool save);
    BabyAnimal* SpawnBabyAnimalAtPosition(const std::string& animalKey, engine::Vec3 position, bool save);
    void AddToSlot(int slot, const std::string& animalKey) override;
    void AddToExtraSlot(const std::string& animalKey, int slot) override;
    void NullSlot(GenericBabySlot& slot);
    void UpdateSlotInfo() override { SaveData(); }
    /// The last bed slot holding the egg, else its extra slot, is emptied.
    std::optional<Place> TakeOut(Animal* egg) override;
    engine::Vec3 BedPosition() const override;
    std::optional<engine::Vec3> BedSlotPosition(const Animal* baby) const override;
    GenericBabySlot* GetBedSlotByAnimal(const std::string& animalKey);
    GenericBabySlot* GetBedSlotByAnimal(Animal* animal);
    GenericBabySlot* GetExtraBedSlotByAnimal(Animal* animal);
    GenericBabySlot* GetBedSlotByIndex(int index);
    int GetAvailableBedSlotIndex() const;
    std::vector<int> GetAvailableBedSlotIndexes(bool checkIntent) const;
    /// The saved text of the current layout.
    std::string BuildRecord() const;
    void SaveData();

    // Kids sleeping and adults watching are not part of the nursery stages built here.
    void DeclareIntent(GrownAnimal*, const std::string&) override {}
    void RemoveIntent(GrownAnimal*) override {}
    /// The place's creature stops; a creature in no place is logged, and the caller always gets its answer.
    void Interrupt(GrownAnimal* animal, bool instant, Callback callback) override;
    void InterruptAll(bool instant, const std::string& target, Callback callback) override;
    bool CheckAvailability(GrownAnimal*, const std::string&, bool) override { return false; }
    bool CanInterrupt(GrownAnimal*, bool) override { return true; }
    std::pair<float, float> GetSlotPositionOffset(GrownAnimal*, const std::string&) override { return {0, 0}; }

private:
    static bool HoldsBaby(const GenericBabySlot& slot);
    engine::Vec3 SlotPosition(const Slot& slot) const;
    int FreeExtraSlot() const;
};
