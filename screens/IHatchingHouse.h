#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Service.h"

namespace engine {
class GameObject;
}

/// What the hatching window asks of the house around it. The house controller implements it and
/// answers `engine::Service<IHatchingHouse>` while it lives; without a house these steps are left
/// out.
class IHatchingHouse {
public:
    virtual ~IHatchingHouse() = default;
    /// The scene object of the creature, or nullptr.
    virtual engine::GameObject* GetAnimalObject(const std::string& animalKey) = 0;
    /// The player's very first play (the intro egg).
    virtual bool IsFirstTimePlaying() = 0;
    /// Switches the creature's size-by-depth on or off.
    virtual void SetDepthScaling(engine::GameObject* animal, bool enabled) = 0;
    /// Shows the house's interface again.
    virtual void ShowHouseUI() = 0;
    /// The item registry's "a box is being opened" (boxes ignore taps while it is set).
    virtual void SetOpeningItem(bool opening) = 0;
    /// An item came out of its box: the house checks whether everything is unlocked now.
    virtual void CheckForCompletedGame() {}
    /// Puts the house camera over a world point (where an egg box's egg went).
    virtual void MoveCameraTo(engine::Vec3) {}
};
