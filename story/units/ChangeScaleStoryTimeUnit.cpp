#include "story/units/ChangeScaleStoryTimeUnit.h"

#include "engine/core/Transform.h"
#include "story/units/StoryTimeServices.h"
#include "story/units/StoryUnitValues.h"

void ChangeScaleStoryTimeUnit::Definition() {
    BaseProgressUnit::Definition();
    ObjectInput = ValueInputPort("Object", "GameObject");
    TimeInput = ValueInputPort("Time", "float", engine::FlowValue(1.0f));
    StartScaleInput = ValueInputPort("Start Scale", "Vec3", engine::FlowValue(engine::Vec3{0, 0, 0}));
    TargetScaleInput = ValueInputPort("Target Scale", "Vec3", engine::FlowValue(engine::Vec3{0, 0, 0}));
    CurveInput = ValueInputPort("Curve", "curve", engine::FlowValue::Custom(defaultAnimationCurve));
}

const engine::ControlOutput* ChangeScaleStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    engine::Transform* transform = StoryUnitValues::TransformOf(flow.GetValue(ObjectInput));
    const float time = flow.GetValue(TimeInput).AsFloat();
    const engine::Vec3 start = flow.GetValue(StartScaleInput).AsVec3();
    const engine::Vec3 target = flow.GetValue(TargetScaleInput).AsVec3();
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
    services->ChangeScale(transform, start, target, curve, time, CompleteOnce(),
                          WhileGraphLives<float>([this](float p) { OnProgress(p); }));
    return nullptr;
}

static const bool registered = engine::FlowUnitTypes().Register<ChangeScaleStoryTimeUnit>("ChangeScaleStoryTimeUnit");
