/*
 * Animates an object's position, rotation and scale together through the shared story services.
 * Enter reads the targets, the curves and the time, enters the base unit, then makes a single
 * AnimateTransform call for all three. It returns no output; later callbacks report progress and
 * completion.
 */
#include "story/units/motion/TransformAnimationStoryTimeAction.h"

#include "engine/core/Transform.h"
#include "story/units/base/StoryTimeServices.h"
#include "story/units/base/StoryUnitValues.h"

void TransformAnimationStoryTimeAction::Definition() {
    BaseProgressUnit::Definition();
    ObjectInput = ValueInputPort("Object", "GameObject");
    TimeInput = ValueInputPort("Time", "float", engine::FlowValue(1.0f));
    TargetPositionInput = ValueInputPort("Target Position", "Vec3", engine::FlowValue(engine::Vec3{0, 0, 0}));
    // The default curve eases in and out: at t = 0.25 it gives 0.1875 - 0.03125 = 0.15625, at t =
    // 0.5 exactly 0.5.
    PositionCurveInput = ValueInputPort("Position Curve", "curve", engine::FlowValue::Custom(defaultAnimationCurve));
    TargetRotationInput = ValueInputPort("Target Rotation", "Vec3", engine::FlowValue(engine::Vec3{0, 0, 0}));
    RotationCurveInput = ValueInputPort("Rotation Curve", "curve", engine::FlowValue::Custom(defaultAnimationCurve));
    // All three targets take part in every run, so a scale left at this default shrinks the object
    // to zero.
    TargetScaleInput = ValueInputPort("Target Scale", "Vec3", engine::FlowValue(engine::Vec3{0, 0, 0}));
    ScaleCurveInput = ValueInputPort("Scale Curve", "curve", engine::FlowValue::Custom(defaultAnimationCurve));
}

const engine::ControlOutput* TransformAnimationStoryTimeAction::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    engine::Transform* transform = StoryUnitValues::TransformOf(flow.GetValue(ObjectInput));
    const float time = flow.GetValue(TimeInput).AsFloat();
    const engine::Vec3 position = flow.GetValue(TargetPositionInput).AsVec3();
    const engine::Vec3 rotation = flow.GetValue(TargetRotationInput).AsVec3();
    const engine::Vec3 scale = flow.GetValue(TargetScaleInput).AsVec3();
    const engine::FlowValue positionValue = flow.GetValue(PositionCurveInput);
    const engine::FlowValue rotationValue = flow.GetValue(RotationCurveInput);
    const engine::FlowValue scaleValue = flow.GetValue(ScaleCurveInput);
    // CurveOf gets the class default as its fallback, the same curve the ports start with. The
    // results are held as local curves, ready before the base unit is entered.
    const engine::AnimationCurve positionCurve = StoryValueTypes::CurveOf(positionValue, defaultAnimationCurve);
    const engine::AnimationCurve rotationCurve = StoryValueTypes::CurveOf(rotationValue, defaultAnimationCurve);
    const engine::AnimationCurve scaleCurve = StoryValueTypes::CurveOf(scaleValue, defaultAnimationCurve);
    BaseProgressUnit::Enter(flow);
    StoryTimeServices* services = StoryTimeServices::Instance();
    // Without the services or the object no callback would ever come, so both reports are made
    // here, progress first.
    if (!services || !transform) {
        // Nothing to animate: over at once rather than never.
        OnProgress(1);
        OnActionComplete();
        return nullptr;
    }
    // One time and one completion cover all three parts, so the graph goes on once and not per
    // part. The progress callback uses this and therefore runs only under WhileGraphLives.
    services->AnimateTransform(transform, position, rotation, scale, positionCurve, rotationCurve, scaleCurve, time,
                               CompleteOnce(), WhileGraphLives<float>([this](float p) { OnProgress(p); }));
    return nullptr;
}

static const bool registered =
    engine::FlowUnitTypes().Register<TransformAnimationStoryTimeAction>("TransformAnimationStoryTimeAction");
