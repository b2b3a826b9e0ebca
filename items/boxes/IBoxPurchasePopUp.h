#pragma once
#include "engine/core/Math.h"

class EggBox;
class ItemBox;

/// The earn-currency pop-up as the boxes reach it: a tap on a box with nothing to pay opens it
/// beside the box. The pop-up answers while the house has one.
class IBoxPurchasePopUp {
public:
    virtual ~IBoxPurchasePopUp() = default;
    /// `position` is the box's star point in the world; one of the boxes is set.
    virtual void OpenForBox(engine::Vec2 position, ItemBox* itemBox, EggBox* eggBox) = 0;
};
