#pragma once
#include "story/units/base/BaseUnit.h"

/// Makes a picture object of a drawing chosen as the story's price (a default drawing for an
/// index beyond them), placed and switched per "Is Active", and hands it on at "Picture".
class GetSelectedPictureStoryTimeUnit : public BaseUnit {
public:
    engine::ValueInput* PictureIndexInput = nullptr;
    engine::ValueInput* PositionInput = nullptr;
    engine::ValueInput* RotationInput = nullptr;
    engine::ValueInput* IsActiveInput = nullptr;
    engine::ValueOutput* PictureOutput = nullptr;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;
};
