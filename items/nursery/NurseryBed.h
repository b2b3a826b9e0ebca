#pragma once
#include <string>
#include <vector>

#include "creatures/IHouseForCreatures.h"
#include "creatures/registry/AnimalManager.h"
#include "engine/core/Event.h"
#include "foundation/sound/SoundItem.h"
#include "foundation/touch/IClickable.h"
#include "items/framework/GenericBabySlot.h"
#include "items/framework/ItemBase.h"

namespace engine {
class Animator;
}
class Animal;
class BabyAnimal;

/// The nursery's bed: home of every egg and baby, in a bed slot or, when those are full, an
/// extra slot. The layout is saved under one key and restored when the house loads. Kids sleep in
/// its free bed slots, adults come to watch the little ones from beside it, and a tap bounces its
/// pillows.
class NurseryBed : public ItemBase, public INurseryBedForGrowth, public IClickable {
public:
    static constexpr const char* KEY_SAVEDATA_SLOT_ANIMALS = "Nursery_Bed_Slots";
    static constexpr int PILLOW_ANIMATION_COUNT = 4;
    static constexpr const char* ACTIVATE_SLEEP = "ActivateSleep";
    static constexpr const char* ACTIVATE_WATCH = "ActivateWatch";
    static constexpr const char* ACTIVATE_INTERACTION = "ActivateInteraction";
    static constexpr float DROP_SPEED = 50;

    static inline engine::Event<int> OnBedSlotChange{true};
    /// An egg or baby was placed while the house loads.
    static inline engine::Event<const std::string&, AnimalManager::AnimalStage> OnAnimalLoaded{true};

    std::vector<GenericBabySlot> bedSlots;
    std::vector<GenericBabySlot> extraBedSlots;
    std::vector<GenericSlot> watchSlots;
    /// The saved layout split on ";".
    std::vector<std::string> slotsArray;
    /// Plays the pillow animations of a tap ("Click_0" to "Click_3").
    engine::Ref<engine::Animator> animator;
    /// Where drop hints are attached; the bed when unset.
    engine::Ref<engine::Transform> hintTransform;
    bool hintsShown = false;
    SoundItem jumpSound, landingSound;
    /// One per watch slot: the adult watching from there was interrupted.
    std::vector<bool> watchIsInterrupted;
    float maxDrag = 50;
    engine::Vec3 lastPos;
    float distanceMoved = 0;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;

    // Entry methods, named by the creatures' actions.
    void ActivateSleep(GrownAnimal* animal, Completion onComplete);
    void ActivateWatch(GrownAnimal* animal, Completion onComplete);
    void ActivateInteraction(GrownAnimal* animal, Completion onComplete);
    /// The world point of a slot: its bone on the bed's skeleton (else the bed), plus its offset.
    engine::Vec3 SlotPoint(const Slot& slot) const;
    /// The free bed slot nearest to `position` (ties: the lower index); -1 when none.
    int NearestFreeBedSlot(engine::Vec3 position) const;
    /// The first watch slot an adult may take (at least one bed slot is occupied); -1 when none.
    int AvailableWatchSlot(GrownAnimal* animal, bool checkIntent) const;
    GenericSlot* GetWatchSlotByAnimal(Animal* animal);

    void OnClickStart(engine::Vec3 touchPos) override;
    void OnClickContinue(engine::Vec3 touchPos) override;
    void OnClickEnd(engine::Vec3 touchPos) override;
    void OnClickCanceled(engine::Vec3) override {}
    engine::Transform* GetTransform() override { return transform(); }
    int GetPriority() override { return 50; }
    // Animation events of the pillow animations.
    void BounceStartEvent();
    void BounceLandingEvent();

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

    void DeclareIntent(GrownAnimal* animal, const std::string& target) override;
    void RemoveIntent(GrownAnimal* animal) override;
    /// The place's creature stops; a creature in no place is logged, and the caller always gets its answer.
    void Interrupt(GrownAnimal* animal, bool instant, Callback callback) override;
    void InterruptAll(bool instant, const std::string& target, Callback callback) override;
    bool CheckAvailability(GrownAnimal* animal, const std::string& target, bool checkIntent) override;
    bool CanInterrupt(GrownAnimal*, bool) override { return true; }
    std::pair<float, float> GetSlotPositionOffset(GrownAnimal* animal, const std::string& target) override;

private:
    static bool HoldsBaby(const GenericBabySlot& slot);
    /// Free for a kid: no sleeper and no egg or baby; with `checkIntent` reserved for none or it.
    static bool FreeFor(const GenericBabySlot& slot, GrownAnimal* animal, bool checkIntent);
    bool AnyBedSlotOccupied() const;
    void SleepPhase1(GenericBabySlot& slot, bool success);
    void SleepPhase2(GenericBabySlot& slot);
    void SleepPhase3(GenericBabySlot& slot);
    void WatchTurn(int watch, int turn, bool rightSide);
    void EndWatch(int watch, bool success);
    void UpdateHints();
    void HideHintsNow();
    engine::Transform* HintAnchor() { return hintTransform ? hintTransform.get() : transform(); }
    engine::Vec3 SlotPosition(const Slot& slot) const;
    int FreeExtraSlot() const;
};
