#pragma once
#include <string>

#include "story/units/base/BaseUnit.h"

class ItemBase;

/// Gives "Item": the registered house item of the "Explicit Type" class (by class name;
/// "ItemBase" takes any) nearest to "Position", or none.
class GetHouseItemObjectUnit : public BaseUnit {
public:
    engine::ValueInput* PositionInput = nullptr;
    engine::ValueInput* ExplicitTypeInput = nullptr;
    engine::ValueOutput* ItemOutput = nullptr;
    /// The registered item of class `type` nearest to `position`, or nullptr.
    static ItemBase* NearestItem(engine::Vec3 position, const std::string& type);
    /// The item's own class name ("Bed").
    static std::string ClassName(const ItemBase& item);

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;
};
