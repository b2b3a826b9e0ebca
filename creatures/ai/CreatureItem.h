#pragma once
#include <functional>
#include <string>
#include <utility>

#include "engine/core/Behaviour.h"

class GrownAnimal;

/// A house item as the creatures use it: what their actions and their interruptions ask of it.
/// Every house item (`ItemBase`) is one; creatures know items only through this.
class CreatureItem : public engine::Behaviour {
public:
    using Completion = std::function<void(GrownAnimal*, bool)>;
    using Callback = std::function<void()>;

    /// The item's key in the catalogue and the registry; empty for items that are never locked.
    virtual const std::string& ItemTag() const = 0;
    /// Food a creature walks to is reached wherever it lies.
    virtual bool IsFood() const { return false; }

    virtual void DeclareIntent(GrownAnimal* animal, const std::string& target) = 0;
    virtual void RemoveIntent(GrownAnimal* animal) = 0;
    virtual void Interrupt(GrownAnimal* animal, bool instant, Callback callback) = 0;
    /// Items that cannot end every interaction of a kind log it and call back at once.
    virtual void InterruptAll(bool instant, const std::string& target, Callback callback) = 0;
    virtual bool CheckAvailability(GrownAnimal* animal, const std::string& target, bool checkIntent) = 0;
    virtual bool CanInterrupt(GrownAnimal* animal, bool isDrag) = 0;
    virtual std::pair<float, float> GetSlotPositionOffset(GrownAnimal* animal, const std::string& target) = 0;
};
