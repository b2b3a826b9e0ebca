#pragma once
#include "story/units/base/BaseUnit.h"

/// Zooms the story follow camera about an anchor at "Anchor Position" + "Anchor Offset", then
/// goes on at "OnComplete".
class CameraAnchoredZoomUnit : public BaseUnit {
public:
    engine::ValueInput* ZoomAmountInput = nullptr;
    engine::ValueInput* DurationInput = nullptr;
    engine::ValueInput* AnchorPositionInput = nullptr;
    engine::ValueInput* AnchorOffsetInput = nullptr;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;

protected:
    engine::FlowContinuation InputContinuation() const override { return engine::FlowContinuation::Later; }
};
