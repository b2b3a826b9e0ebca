#pragma once
#include <functional>
#include <stdexcept>
#include <vector>

#include "creatures/registry/AnimalNeeds.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

class GrownAnimal;

/// Raised by the operations an action class does not offer.
class NotImplementedError : public std::logic_error {
public:
    NotImplementedError() : std::logic_error("The method or operation is not implemented.") {}
};

/// Something a grown creature can be asked to do: scored, checked, walked to, reserved, run and
/// ended by the creature's AI.
class AIAction : public engine::Behaviour {
public:
    using Callback = std::function<void(bool)>;

    /// Authored; the game's logic does not read it.
    int ID = 0;
    /// The need changes the action brings when it succeeds.
    std::vector<AnimalNeedKVP> parameterChanges;

    virtual int CalculateUtility(GrownAnimal* animal) = 0;
    virtual bool CheckAvailability(GrownAnimal* animal, bool checkIntent) = 0;
    virtual engine::Vec3 GetPathingPosition(GrownAnimal* animal) = 0;
    virtual void DeclareIntent(GrownAnimal* animal) = 0;
    virtual void InvokeAction(GrownAnimal* animal, Callback callback) = 0;
    virtual void EndAction(GrownAnimal* animal, bool success) = 0;

protected:
    /// Σ min(100 − the creature's need, change) over the need changes: a full need gains nothing.
    int NeedGain(GrownAnimal* animal) const;
};
