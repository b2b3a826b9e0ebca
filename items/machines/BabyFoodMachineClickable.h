#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "foundation/touch/IClickable.h"

class BabyFoodMachine;

/// The bottle area of the baby-food machine: a tap on it is a tap on the machine; a finger that
/// travels far enough to drag pulls the newest bottle out and drags it.
class BabyFoodMachineClickable : public engine::Behaviour, public IClickable {
public:
    /// The machine among the parents, found on the first frame.
    engine::Ref<BabyFoodMachine> foodMachine;
    /// A touch began here and has not ended.
    bool pressed = false;

    void OnClickStart(engine::Vec3 touchPos) override;
    void OnClickContinue(engine::Vec3) override {}
    void OnClickEnd(engine::Vec3 touchPos) override;
    void OnClickCanceled(engine::Vec3 touchPos) override;
    engine::Transform* GetTransform() override { return transform(); }
    int GetPriority() override { return 50; }

    void Start() override;
};
