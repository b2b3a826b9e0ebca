#pragma once
#include <string>

struct AnimalHouseData;
class Food;

/// The house's saved records of its creatures, as creatures and items keep them up. The house's
/// record keeper answers while it lives; without it nothing is recorded.
class IHouseRecords {
public:
    virtual ~IHouseRecords() = default;
    /// Makes or refreshes the record of a grown creature from its scene object.
    virtual void AddAnimalHouseData(const std::string& animalKey) = 0;
    /// The same for an egg or baby.
    virtual void AddBabyAnimalHouseData(const std::string& animalKey) = 0;
    /// The record, or null.
    virtual const AnimalHouseData* GetAnimalHouseData(const std::string& animalKey) const = 0;
    /// A baby ate the food: its floor record goes, with the live positions copied in first.
    virtual void RemoveEatenFood(Food* food) = 0;
};
