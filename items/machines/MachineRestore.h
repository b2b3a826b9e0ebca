#pragma once
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "items/framework/ItemBase.h"

namespace engine {
class Behaviour;
}

/// What the creature-powered machines share.
namespace machines {

/// Puts the creature back into `machine` after a restart: busy with the machine's own action
/// `target` (so its AI does not choose another), standing at `front`, entering through `enter`.
/// When the interaction ends its AI's sequence ends with it. Nothing when the creature is not in
/// the house or is already at the machine.
void PutBack(ItemBase& machine, const std::string& target, const std::string& animalKey, engine::Vec3 front,
             const std::function<void(GrownAnimal*, ItemBase::Completion)>& enter);

/// Stops the machine's motion now after a run that went well, else `delay` seconds later (a
/// new run meanwhile cancels it: the machine calls CancelInvoke("StopFPMAnimation")).
void StopFPMAnimation(engine::Behaviour& machine, bool now, float delay, std::function<void()> stop);

}  // namespace machines
