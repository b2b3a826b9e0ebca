#pragma once
#include "story/units/base/BaseUnit.h"

/// Unlocks the creature actions of the active house item with "Item Tag" (and of its active
/// descendants); a tag no active item has changes nothing.
class UnlockHouseItem : public BaseUnit {
public:
    engine::ValueInput* ItemTagInput = nullptr;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;
};
