#pragma once
#include <string>

#include "items/framework/Slot.h"

/// A place to jump on.
class JumpSlot : public Slot {
public:
    bool canJumpKid = false;
    bool canJumpAdult = false;
    std::string jumpAnimationName;
};
