/*
 * Moves an object along an arc through the shared story services and reports progress on the way.
 * Enter gathers the inputs, enters the base unit, then starts the move and returns no output;
 * progress and completion arrive later through two separate callbacks.
 */
#include "story/units/motion/ParabolaMoveStoryTimeUnit.h"

#include "engine/core/Transform.h"
#include "story/units/base/StoryTimeServices.h"
#include "story/units/base/StoryUnitValues.h"

void ParabolaMoveStoryTimeUnit::Definition() {
    BaseProgressUnit::Definition();
    ObjectInput = ValueInputPort("Object", "GameObject");
    TimeInput = ValueInputPort("Time", "float", engine::FlowValue(1.0f));
    TargetPositionInput = ValueInputPort("Target Position", "Vec3", engine::FlowValue(engine::Vec3{0, 0, 0}));
    HeightInput = ValueInputPort("Height", "float", engine::FlowValue(1.0f));
}

const engine::ControlOutput* ParabolaMoveStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    engine::Transform* transform = StoryUnitValues::TransformOf(flow.GetValue(ObjectInput));
    const float time = flow.GetValue(TimeInput).AsFloat();
    const engine::Vec3 target = flow.GetValue(TargetPositionInput).AsVec3();
    const float height = flow.GetValue(HeightInput).AsFloat();
    BaseProgressUnit::Enter(flow);
    StoryTimeServices* services = StoryTimeServices::Instance();
    // Progress goes to 1 before completion, so whatever follows the progress gets its end value
    // first.
    if (!services || !transform) {
        // Nothing to animate: over at once rather than never.
        OnProgress(1);
        OnActionComplete();
        return nullptr;
    }
    // The progress callback captures this, so it is wrapped in WhileGraphLives to keep it from
    // reaching a unit whose graph is gone.
    services->ParabolaMove(transform, target, height, time, CompleteOnce(),
                           WhileGraphLives<float>([this](float p) { OnProgress(p); }));
    return nullptr;
}

static const bool registered = engine::FlowUnitTypes().Register<ParabolaMoveStoryTimeUnit>("ParabolaMoveStoryTimeUnit");
