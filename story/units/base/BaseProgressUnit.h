#pragma once
#include "story/units/base/BaseUnit.h"

/// A waiting unit whose service also reports progress (elapsed share, once a frame):
/// "OnProgressReached" fires once per entry, in its own flow, when the share reaches
/// "ProgressRequired".
class BaseProgressUnit : public BaseUnit {
public:
    float progressRequired = 0;
    bool hasCalled = false;
    engine::ControlOutput* OnProgressReached = nullptr;
    engine::ValueInput* ProgressIn = nullptr;

    void Definition() override;
    /// Clears hasCalled, reads "ProgressRequired" and stores the handle; returns none.
    const engine::ControlOutput* Enter(engine::Flow& flow) override;
    void OnProgress(float progress);

protected:
    engine::FlowContinuation InputContinuation() const override { return engine::FlowContinuation::Later; }
};
