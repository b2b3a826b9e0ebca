#pragma once
#include "creatures/Animal.h"
#include "creatures/registry/AnimalParams.h"

class Food;

/// The base of the two nursery stages, egg and baby: the needs record and what the bed and food use.
class BabyAnimal : public Animal {
public:
    enum class State { Idle = 0, Sleeping = 1, Eating = 2, AskingForFood = 3 };

    State state = State::Idle;
    AnimalParams animalParams;

    virtual void StartEating(Food* food) = 0;
    virtual void StartSleeping() = 0;
    /// Adds the "egg basket" skin, the basket around a creature in an extra bed slot.
    virtual void EnableBedSkin();

    void SetNeedValue(ANIMAL_NEEDS need, int amount) { animalParams.SetNeedValue(need, amount); }
    void ChangeNeedValue(ANIMAL_NEEDS need, int amount) { animalParams.ChangeNeedValue(need, amount); }
    int GetNeedValue(ANIMAL_NEEDS need) const { return animalParams.GetNeedValue(need); }
    AnimalParams& GetAnimalParams() { return animalParams; }
};
