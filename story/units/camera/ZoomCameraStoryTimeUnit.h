#pragma once
#include "story/units/base/BaseUnit.h"

/// Zooms the house camera to a share between its closest (0) and widest (1) view over
/// "Duration" seconds, then goes on at "OnComplete".
class ZoomCameraStoryTimeUnit : public BaseUnit {
public:
    engine::ValueInput* ZoomAmountInput = nullptr;
    engine::ValueInput* DurationInput = nullptr;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;

protected:
    engine::FlowContinuation InputContinuation() const override { return engine::FlowContinuation::Later; }
};
