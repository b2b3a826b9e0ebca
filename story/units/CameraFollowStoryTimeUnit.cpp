/*
 * Makes the house camera follow the "Target" object, or returns it to the standard camera when the
 * target gives no transform, and continues in the same call.
 */
#include "story/units/CameraFollowStoryTimeUnit.h"

#include "house/camera/CameraController.h"
#include "story/units/StoryUnitValues.h"

void CameraFollowStoryTimeUnit::Definition() {
    BaseUnit::Definition();
    TargetInput = ValueInputPort("Target", "GameObject");
}

const engine::ControlOutput* CameraFollowStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    engine::Transform* target = StoryUnitValues::TransformOf(flow.GetValue(TargetInput));
    if (CameraController* camera = CameraController::Instance.get()) {
        if (target)
            camera->SwapToSTFollowCam(target, true);
        else
            camera->SwapToStandardCam(true);
    }
    // Followed even without a camera controller, so the story does not stall.
    return OnComplete;
}

static const bool registered = engine::FlowUnitTypes().Register<CameraFollowStoryTimeUnit>("CameraFollowStoryTimeUnit");
