#pragma once
#include <string>

/// What story requirements ask of the house: creature stages and counts, and whether an item is
/// out. The creature registry and the item registry answer through this while they live (the
/// house makes its implementation `Current`); without one, creature and item requirements are
/// not met.
class IStoryRequirementWorld {
public:
    static inline IStoryRequirementWorld* Current = nullptr;

    virtual ~IStoryRequirementWorld() = default;
    /// The creature's current stage (Egg 1, Baby 2, Kid 3, Adult 4), 0 when it has none.
    virtual int GetAnimalStage(const std::string& animalKey) = 0;
    /// How many creatures are at the stage.
    virtual int AnimalCountOfStage(int stage) = 0;
    /// How many babies hold a place in the nursery bed.
    virtual int BabiesInNurseryBed() = 0;
    /// The item is active in the item registry and its scene object is active.
    virtual bool IsItemActive(const std::string& itemTag) = 0;
};
