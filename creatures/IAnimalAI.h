#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class NavMeshAgent;
}  // namespace engine
class AIAction;
class EmptyAction;
class GrownAnimal;

/// One item action a dropped creature could start, as its AI sees it.
struct DropOption {
    AIAction* action = nullptr;
    bool canDropIn = false;
    /// The action answers the ENERGY need (a sleep).
    bool isSleep = false;
    /// The action's availability for the creature, other creatures' intents ignored.
    std::function<bool()> available;
    std::function<int()> utility;
};

/// What a grown creature asks of its AI. The creature AI implements it; every new grown creature
/// makes one (the creature AI, or what an `IAnimalAIFactory` service makes).
class IAnimalAI {
public:
    virtual ~IAnimalAI() = default;

    /// Called by the creature every frame.
    virtual void ManualUpdate() = 0;
    virtual AIAction* currentAction() const = 0;
    /// Null clears the current action.
    virtual void SetCurrentAction(AIAction* action) = 0;
    /// A story's placeholder becomes the current action (it is not run).
    virtual void SetEmptyAction(EmptyAction* action) = 0;
    /// Makes `action` current and runs it.
    virtual void SelectAction(AIAction* action) = 0;
    /// Sends the path-finding agent towards `destination`; false when no path can be set.
    virtual bool SetDestination(engine::Vec3 destination, bool animate, bool staticPosition, float speed) = 0;
    /// Ends a walk: the movement callback hears false, then `callback` runs.
    virtual void InterruptMovement(bool instant, std::function<void()> callback) = 0;
    /// The actions on `object` in component order; with `withParents`, those of the nearest
    /// object up from it that carries any.
    virtual std::vector<DropOption> DropOptions(engine::GameObject* object, bool withParents) = 0;
    /// The name of the action's object, "null" for none (for logs).
    virtual std::string ActionName(const AIAction* action) const = 0;

    /// Called with true on arrival, false when the movement is interrupted.
    std::function<void(bool)> movementCallback;
    /// Raised when an action sequence finishes.
    engine::Event<> ActionEndEvent;
};

/// Makes the AI of each new grown creature in place of the creature AI (tests give their fakes).
class IAnimalAIFactory {
public:
    virtual ~IAnimalAIFactory() = default;
    virtual std::unique_ptr<IAnimalAI> MakeAI(GrownAnimal& animal, engine::NavMeshAgent* agent) = 0;
};
