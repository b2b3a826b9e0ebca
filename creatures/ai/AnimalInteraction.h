#pragma once
#include "creatures/ai/AIAction.h"
#include "engine/core/Object.h"

class Adult;

/// The action of one grown creature toward an adult: walk up to it and play a scripted
/// two-creature interaction, which pays the pair's need changes.
class AnimalInteraction : public AIAction {
public:
    int baseScore = 0;
    /// Utility per unit of distance between the two creatures.
    float weight_distance = -1;
    /// Authored per-need weights; the utility does not use them.
    float weight_fun = 1, weight_social = 2, weight_energy = 1;
    /// The creature to interact with.
    engine::Ref<Adult> target;

    int CalculateUtility(GrownAnimal* animal) override;
    /// baseScore + Σ min(100 − animal1's need, change) + floor(distance × weight_distance).
    int CalculateUtility(GrownAnimal* animal1, GrownAnimal* animal2);
    bool CheckAvailability(GrownAnimal* animal, bool checkIntent) override;
    engine::Vec3 GetPathingPosition(GrownAnimal* animal) override;
    void DeclareIntent(GrownAnimal* animal) override;
    /// Walks to the target, then plays the interaction; `callback` hears the end exactly once,
    /// false also when the walk fails or there is no interaction controller.
    void InvokeAction(GrownAnimal* animal, Callback callback) override;
    void EndAction(GrownAnimal* animal, bool success) override;
};
