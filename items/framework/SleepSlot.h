#pragma once
#include "items/framework/Slot.h"

/// A place to sleep, for kids, adults or only birds.
class SleepSlot : public Slot {
public:
    bool canSleepKid = false;
    bool canSleepAdult = false;
    bool birdOnly = false;

    /// The sleeper's sleep time times a factor drawn from [0.8, 1.2].
    float CalculateSleepTime() const;
    /// Free, and fits the creature the child is dragging now.
    bool CanDragAnimalsSleep() const;
};
