#pragma once
#include <string>

#include "items/framework/Slot.h"

/// A piece of food's eating place.
class FoodSlot : public Slot {
public:
    std::string foodKey;
    bool canEatKid = false;
    bool canEatAdult = false;
};
