#pragma once
#include <optional>
#include <string>
#include <vector>

#include "creatures/animation/AttachmentData.h"
#include "engine/core/Resources.h"
#include "foundation/touch/IClickable.h"
#include "items/framework/ItemBase.h"
#include "items/framework/Slot.h"
#include "items/machines/iFPM.h"
#include "foundation/touch/TapTravel.h"

class Food;

/// The nursery's milk machine: up to three bottles stand in it; a bottle pulled out becomes a
/// floor food that babies and kids eat. The first play gets three free bottles. A tap on the body
/// plays its tap reaction; a finger that drags on its bottle area pulls the newest bottle out.
class BabyFoodMachine : public ItemBase, public iFPM, public IClickable {
public:
    static constexpr const char* _TIMER_KEY = "BabyFoodMachineTimerKey";
    static constexpr const char* KEY_SAVEDATA_BOTTLES = "Baby_Food_Machine_Bottles";
    static constexpr int MAX_BOTTLES = 3;

    std::string _machineKey = "BabyFoodMachine";
    bool machineActive = true;
    FPMSlot fpmSlot;
    int foodItemSlots = MAX_BOTTLES;
    int activeFoodItems = 0;
    /// The bottle: a Food with a sprite renderer; a bare one when unset.
    std::optional<engine::Template> foodItemTemplate;
    /// Pictures of the bottles standing in the machine, bottle k at index k - 1 (right, middle,
    /// left); each shown while the machine holds that many bottles. Used when it has no skeleton.
    std::vector<engine::Ref<engine::GameObject>> bottlePictures;
    /// Screen pixels after which a touch on the body becomes a camera scroll.
    float maxDrag = 50;
    TapTravel tapTravel;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// One more bottle, unless the machine is full (a full machine keeps its three).
    void GiveReward();
    void SpawnBottle();
    int GetActiveBottleCount() const { return activeFoodItems; }
    /// Pulls the newest bottle out as a floor food under the finger at `screenPos` and hands the
    /// nearest finger to it; null without a bottle.
    Food* BottleClick(engine::Vec3 screenPos);
    /// The bottle place of the k-th bottle (1 right, 2 middle, 3 left).
    static AttachmentData BottleAttachment(int k);

    void DeclareIntent(GrownAnimal* animal, const std::string& target) override;
    void RemoveIntent(GrownAnimal* animal) override;
    void Interrupt(GrownAnimal* animal, bool instant, Callback callback) override;
    bool CheckAvailability(GrownAnimal* animal, const std::string& target, bool checkIntent) override;
    bool CanInterrupt(GrownAnimal*, bool isDrag) override { return isDrag; }
    std::pair<float, float> GetSlotPositionOffset(GrownAnimal*, const std::string&) override { return {0, 0}; }

    std::string MachineKey() const override { return _machineKey; }
    std::string TimerKey() const override { return _TIMER_KEY; }
    void SetMachineActive(bool value) override { machineActive = value; }
    /// Powering the machine needs the grown stages; until then nobody is put back in.
    void SetAnimalIntoMachine(const std::string& animalKey) override;
    /// The bottles made while the app was away, never more than the machine holds.
    void GiveOfflineCompletedReward(const std::string& animalKey) override;
    // Touches on the machine's body.
    void OnClickStart(engine::Vec3 touchPos) override;
    void OnClickContinue(engine::Vec3 touchPos) override;
    void OnClickEnd(engine::Vec3 touchPos) override;
    void OnClickCanceled(engine::Vec3) override {}
    engine::Transform* GetTransform() override { return transform(); }
    int GetPriority() override { return 51; }

private:
    void ShowBottles();
};
