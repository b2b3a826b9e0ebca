#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "foundation/touch/IClickable.h"

/// Reports a press on a creature's bubble to whoever listens (babies and kids).
class DialogClick : public engine::Behaviour, public IClickable {
public:
    using OnClickEvent = engine::Event<>;
    OnClickEvent onClickEvent;

    /// A press on the bubble's collider: raises onClickEvent while touches are enabled.
    void OnClickStart(engine::Vec3 touchPos) override;
    void OnClickContinue(engine::Vec3) override {}
    void OnClickEnd(engine::Vec3) override {}
    void OnClickCanceled(engine::Vec3) override {}
    engine::Transform* GetTransform() override;
    int GetPriority() override { return 10; }
};
