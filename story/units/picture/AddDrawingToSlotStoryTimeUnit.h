#pragma once
#include "story/units/base/BaseUnit.h"

/// Hangs a drawing chosen as the story's price on a house drawing slot, unlocking the slot (an
/// index beyond the chosen drawings leaves it empty).
class AddDrawingToSlotStoryTimeUnit : public BaseUnit {
public:
    engine::ValueInput* PictureIndexInput = nullptr;
    engine::ValueInput* SlotIndexInput = nullptr;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;
};
