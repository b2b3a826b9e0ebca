#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "foundation/sound/SoundItem.h"
#include "foundation/touch/IClickable.h"
#include "foundation/touch/TapTravel.h"
#include "items/framework/FurnitureMoves.h"
#include "items/framework/ItemBase.h"

namespace engine {
class Animator;
class NavMeshObstacle;
class Transform;
}  // namespace engine
class GrownAnimal;
class SoundObject;

/// A play gym. A kid lies under it and plays in turns of 3.5 s (one of four plays each turn), six
/// turns at least and then on with an even chance; an adult may join a playing kid, and the kid then
/// ends after one shared turn and takes the adult with it. A tap on an idle gym jiggles its toys.
/// Nothing of it is saved.
class BabyGym : public ItemBase, public IClickable {
public:
    static constexpr const char* ACTIVATE_KID = "ActivateKidInteraction";
    static constexpr const char* ACTIVATE_ADULT = "ActivateAdultInteraction";
    static constexpr const char* ACTIVATE_ANY = "ActivateInteraction";
    static constexpr float TURN_SECONDS = 3.5f;
    /// Turns before the first coin toss.
    static constexpr int SURE_TURNS = 6;
    static constexpr int VARIANTS = 4;
    static constexpr const char* KID_PLAY = "interactions/bodyFrontBabyPlay0";
    static constexpr const char* KID_SHARED_PLAY = "interactions/bodyFrontAdultPlay01";
    static constexpr const char* ADULT_PLAY = "interactions/bodyLeftAdultPlay01";
    static constexpr float DROP_SPEED = 50;
    static constexpr int PRIORITY = 50;

    std::vector<GenericSlot> adultSlots;
    std::vector<GenericSlot> kidSlots;
    engine::Ref<engine::NavMeshObstacle> interactionZoneObstacle;
    SoundItem adultPlay01;
    SoundItem babyPlay[VARIANTS];
    engine::Ref<SoundObject> gymPlaySO;
    /// Plays the gym's own motions by name ("babyPlay01".."04", "adultPlay01", "idle01", "player tap").
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Transform> hintTransform;
    bool isActiveAdult = false;
    bool isInterruptedKid = false;
    float maxDrag = 50;
    TapTravel tapTravel;

    void Start() override;
    void Update() override;
    void OnBecameVisible() override { UpdateHints(); }
    void OnBecameInvisible() override;

    void ActivateKidInteraction(GrownAnimal* animal, Completion onComplete);
    void ActivateAdultInteraction(GrownAnimal* animal, Completion onComplete);
    void ActivateInteraction(GrownAnimal* animal, Completion onComplete);

    void DeclareIntent(GrownAnimal* animal, const std::string& target) override;
    void RemoveIntent(GrownAnimal* animal) override;
    void Interrupt(GrownAnimal* animal, bool instant, Callback callback) override;
    void InterruptAll(bool instant, const std::string& target, Callback callback) override;
    bool CheckAvailability(GrownAnimal* animal, const std::string& target, bool checkIntent) override;
    bool CanInterrupt(GrownAnimal*, bool) override { return true; }
    std::pair<float, float> GetSlotPositionOffset(GrownAnimal*, const std::string&) override { return {0, 0}; }

    void OnClickStart(engine::Vec3 touchPos) override { tapTravel.Start(touchPos); }
    void OnClickContinue(engine::Vec3 touchPos) override { tapTravel.Continue(touchPos, maxDrag); }
    void OnClickEnd(engine::Vec3 touchPos) override;
    void OnClickCanceled(engine::Vec3) override {}
    engine::Transform* GetTransform() override { return transform(); }
    int GetPriority() override { return PRIORITY; }

    /// The free place's index for this creature and target, or -1.
    int GetAvailableSlotIndex(const GrownAnimal* animal, const std::string& target, bool checkIntent) const;
    /// Turns played in the current or last kid visit, and the variant of each.
    const std::vector<int>& turnsPlayed() const { return turns_; }
    bool hintsShown() const { return hints_.shown(); }

private:
    void IntoPlace(GenericSlot& slot, std::function<void(bool)> arrived);
    void Turn(int index, int turn);
    engine::Routine Wait(int index, int run, int turn);
    engine::Routine AdultPlays(int index, int run);
    void End(GenericSlot& slot, bool success);
    void PlayGym(const std::string& state);
    void PlaySound(SoundItem* item);
    void StopSound();
    void SetObstacle(bool on);
    void UpdateHints();
    engine::Transform* HintAnchor() { return hintTransform ? hintTransform.get() : transform(); }

    std::vector<int> turns_;
    furniture::DropHints hints_;
};
