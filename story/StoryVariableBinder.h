#pragma once
#include <string>
#include <vector>

#include "creatures/registry/AnimalManager.h"

class Animal;
namespace engine {
class FlowGraph;
class Transform;
}  // namespace engine

/// Binds a story graph's variables, by name, to the house before the graph runs: creatures
/// ("Animal any 3", "Animal cat 2"), templates ("...prefab..." under "StoryTime/Prefabs/"), sprites
/// ("...sprite..." under "StoryTime/Sprites/") and the scene objects "ST_" + name under the story
/// object holder (the object itself for "...gameobject...", else its transform).
class StoryVariableBinder {
public:
    static constexpr const char* PREFAB_FOLDER = "StoryTime/Prefabs/";
    static constexpr const char* SPRITE_FOLDER = "StoryTime/Sprites/";
    /// Where the story tester puts a creature it had to spawn.
    static constexpr engine::Vec3 TEST_SPAWN_POSITION{14.83f, -0.47f, -2.22f};

    /// Every variable is tried, in declaration order; false when any stayed unbound (each logged).
    static bool SetVariables(engine::FlowGraph& graph, const std::vector<std::string>& requiredAnimals, bool isTest,
                             engine::Transform* objectHolder);
    /// `animalNameAndStage` is "<key> <stage digit>" (underscores in the key stand for blanks).
    static bool TryGetAnimalByName(const std::string& animalNameAndStage, Animal*& animal,
                                   std::vector<std::string>& addedAnimals, const std::vector<std::string>& requiredAnimals,
                                   bool isTest);
    /// A creature of the catalogue not yet in `addedAnimals` at `stage` (a baby only when it holds a
    /// nursery-bed place), chosen at random and added to the list; "" when there is none.
    static std::string GetRandomAnimalOfStage(std::vector<std::string>& addedAnimals, AnimalManager::AnimalStage stage);
};
