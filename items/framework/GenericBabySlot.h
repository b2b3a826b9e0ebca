#pragma once
#include "items/framework/Slot.h"

class BabyAnimal;

/// A nursery-bed place where an egg or a baby lies.
class GenericBabySlot : public Slot {
public:
    engine::Ref<BabyAnimal> activeBabyAnimal;
};
