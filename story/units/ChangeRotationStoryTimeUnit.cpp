#include "story/units/ChangeRotationStoryTimeUnit.h"

#include "engine/core/Transform.h"
#include "story/units/StoryTimeServices.h"
#include "story/units/StoryUnitValues.h"

void ChangeRotationStoryTimeUnit::Definition() {
    BaseProgressUnit::Definition();
    ObjectInput = ValueInputPort("Object", "GameObject");
    TimeInput = ValueInputPort("Time", "float", engine::FlowValue(1.0f));
    StartRotationInput = ValueInputPort("Start Rotation", "Vec3", engine::FlowValue(engine::Vec3{0, 0, 0}));
    TargetRotationInput = ValueInputPort("Target Rotation", "Vec3", engine::FlowValue(engine::Vec3{0, 0, 0}));
    CurveInput = ValueInputPort("Curve", "curve", engine::FlowValue::Custom(defaultAnimationCurve));
}

const engine::ControlOutput* ChangeRotationStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    engine::Transform* transform = StoryUnitValues::TransformOf(flow.GetValue(ObjectInput));
    const float time = flow.GetValue(TimeInput).AsFloat();
    const engine::Vec3 start = flow.GetValue(StartRotationInput).AsVec3();
    const engine::Vec3 target = flow.GetValue(TargetRotationInput).AsVec3();
    const engine::FlowValue curveValue = flow.GetValue(CurveInput);
    const engine::AnimationCurve curve = StoryValueTypes::CurveOf(curveValue, defaultAnimationCurve);
    BaseProgressUnit::Enter(flow);
    StoryTimeServices* services = StoryTimeServices::Instance();
    if (!services || !transform) {
        // Nothing to animate: over at once rather than never.
        OnProgress(1);
        OnActionComplete();
        return nullptr;
    }
    services->ChangeRotation(transform, start, target, curve, time, CompleteOnce(),
                             WhileGraphLives<float>([this](float p) { OnProgress(p); }));
    return nullptr;
}

static const bool registered =
    engine::FlowUnitTypes().Register<ChangeRotationStoryTimeUnit>("ChangeRotationStoryTimeUnit");
