#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "items/framework/FurnitureMoves.h"
#include "items/framework/ItemBase.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine
class GrownAnimal;

/// A toy airplane kids ride: a kid jumps onto a free seat (or is dropped on it), the airplane flies
/// it about for 6, 8 or 10 s, and it jumps back off. The stop flag is the airplane's: interrupting
/// one rider ends every ride at its next frame. Nothing is saved.
class ToyAirplane : public ItemBase {
public:
    static constexpr const char* ACTIVATE_AIRPLANE = "ActivateAirplane";
    static constexpr const char* RIDE_ANIMATION = "idle/bodyRightIdle01";
    static constexpr float DROP_SPEED = 50;
    /// Seconds of a ride: twice a whole number drawn from 3 to 5.
    static float DrawRideTime();

    std::vector<GenericSlot> rideSlots;
    /// Bool "AirplaneActive" while it flies.
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Transform> planeBodyTransform;
    engine::Ref<engine::Transform> hintTransform;
    bool planeStoppedFlag = false;

    void Update() override;
    void OnBecameVisible() override { UpdateHints(); }
    void OnBecameInvisible() override;

    void ActivateAirplane(GrownAnimal* animal, Completion onComplete);
    int GetAvailableRideSlotIndex(const GrownAnimal* animal, bool checkIntent) const;
    int GetSlotIndexByAnimal(const GrownAnimal* animal) const;

    void DeclareIntent(GrownAnimal* animal, const std::string& target) override;
    void RemoveIntent(GrownAnimal* animal) override;
    void Interrupt(GrownAnimal* animal, bool instant, Callback callback) override;
    bool CheckAvailability(GrownAnimal* animal, const std::string& target, bool checkIntent) override;
    bool CanInterrupt(GrownAnimal*, bool) override { return true; }
    std::pair<float, float> GetSlotPositionOffset(GrownAnimal*, const std::string&) override { return {0, 0}; }
    bool hintsShown() const { return hints_.shown(); }

private:
    engine::Routine Ride(GenericSlot* slot, int run);
    void Leave(GenericSlot& slot);
    void End(GenericSlot& slot, bool success);
    void UpdateHints();
    engine::Transform* HintAnchor() { return hintTransform ? hintTransform.get() : transform(); }

    furniture::Riders riders_;
    furniture::DropHints hints_;
};
