/*
 * Adds a progress threshold to a waiting unit: Enter re-arms the latch and reads the threshold,
 * and later OnProgress calls are measured against it.
 */
#include "story/units/base/BaseProgressUnit.h"

void BaseProgressUnit::Definition() {
    BaseUnit::Definition();
    OnProgressReached = ControlOutputPort("OnProgressReached");
    ProgressIn = ValueInputPort("ProgressRequired", "float", engine::FlowValue(1.0f));
}

const engine::ControlOutput* BaseProgressUnit::Enter(engine::Flow& flow) {
    hasCalled = false;
    progressRequired = flow.GetValue(ProgressIn).AsFloat();
    return BaseUnit::Enter(flow);
}

void BaseProgressUnit::OnProgress(float progress) {
    // With 0.5 required, shares of 0.4, 0.6 and 1 start one flow, at 0.6.
    if (!HasValidConnection(OnProgressReached) || progress < progressRequired || hasCalled) return;
    graphHandle.StartFlow(OnProgressReached);
    hasCalled = true;
}
