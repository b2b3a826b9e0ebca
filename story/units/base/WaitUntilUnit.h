#pragma once
#include "engine/flowgraph/FlowUnit.h"

/// Joins two branches: "Out" goes on in the flow that arrives second; the first one ends here.
class WaitUntilUnit : public engine::FlowUnit {
public:
    bool first = false;
    bool second = false;
    engine::ControlInput* FirstInput = nullptr;
    engine::ControlInput* SecondInput = nullptr;
    engine::ControlOutput* Output = nullptr;

    void Definition() override;
    const engine::ControlOutput* EnterFirst(engine::Flow& flow);
    const engine::ControlOutput* EnterSecond(engine::Flow& flow);
};
