#pragma once
#include "engine/core/Service.h"

namespace engine {
class Transform;
}

/// What the tutorial's hints ask of the house: the first creature and where the baby food is.
/// The house controller implements it and answers `engine::Service<ITutorialHouse>` while it
/// lives; without a house the hints that need it are left out.
class ITutorialHouse {
public:
    virtual ~ITutorialHouse() = default;
    /// The scene object of the game's first creature, or nullptr.
    virtual engine::Transform* FirstAnimal() = 0;
    /// The house's baby-food machine, or nullptr.
    virtual engine::Transform* BabyFoodMachine() = 0;
    /// Whether the machine holds a bottle.
    virtual bool MachineHasBottles() = 0;
    /// The first food lying on the floor that babies eat, or nullptr.
    virtual engine::Transform* BabyFoodOnGround() = 0;
};
