#pragma once
#include <string>

#include "creatures/registry/AnimalManager.h"
#include "engine/core/Math.h"
#include "engine/core/Service.h"

class Animal;
namespace engine {
class GameObject;
}

/// What story time asks of the house controller: the currency a story's opening costs, the
/// floor's height, the creatures' scene objects and the nursery bed. The house controller answers
/// through `engine::Service<IStoryHouse>` while it lives; without it the default reward currency
/// and the floor's standard slope hold, and no creature is found.
class IStoryHouse {
public:
    virtual ~IStoryHouse() = default;
    /// The currency one unit of which opens a story.
    virtual std::string RewardCurrency() = 0;
    /// The floor's height at depth `z`.
    virtual float FloorY(float z) = 0;
    /// The creature's scene object, or nullptr.
    virtual engine::GameObject* AnimalObject(const std::string& animalKey) = 0;
    /// Whether the creature holds a place in the nursery bed.
    virtual bool HoldsNurseryBedPlace(const std::string& animalKey) = 0;
    /// A new scene object of the creature at that stage (a test story's stand-in), or nullptr.
    virtual Animal* SpawnAnimal(const std::string& animalKey, AnimalManager::AnimalStage stage, engine::Vec3 position) = 0;
};
