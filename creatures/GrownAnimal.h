#pragma once
#include "creatures/Animal.h"
#include "creatures/registry/AnimalParams.h"

/// The base of the grown stages, kid and adult. So far it holds the states that the motor and
/// the items read; the grown creature's own behaviour comes with its own work.
class GrownAnimal : public Animal {
public:
    enum class ANIMAL_BEHAVIOUR_STATE { None = 0, AI = 1, Manual = 2, Tutorial = 3 };
    enum class ANIMAL_BODY_STATE {
        None = 0, Idle = 1, Moving = 2, Eating = 3, Jumping = 4, Falling = 5, Sleeping = 6, Dragging = 7,
        Animating = 8, Communicating = 9
    };

    ANIMAL_BEHAVIOUR_STATE behaviourState = ANIMAL_BEHAVIOUR_STATE::None;
    ANIMAL_BODY_STATE bodyState = ANIMAL_BODY_STATE::None;
    AnimalParams animalParams;

    std::string GetAnimalKey() override { return animalKey; }
};
