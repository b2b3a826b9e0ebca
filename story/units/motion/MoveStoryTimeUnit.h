#pragma once
#include "story/units/base/BaseUnit.h"

/// Makes a kid or adult walk to "Target" ("Speed" above 0: that share of its top speed, -1:
/// its own pace), then goes on at "OnComplete" (also when the walk fails, with a warning).
class MoveStoryTimeUnit : public BaseUnit {
public:
    engine::ValueInput* AnimalInput = nullptr;
    engine::ValueInput* TargetInput = nullptr;
    engine::ValueInput* DoAnimateInput = nullptr;
    engine::ValueInput* SpeedInput = nullptr;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;

protected:
    engine::FlowContinuation InputContinuation() const override { return engine::FlowContinuation::Later; }
};
