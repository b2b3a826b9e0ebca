/*
 * Defines the ports and the start of an animation once for the derived units, which supply only
 * the word in the port names and the service call. Enter reads the ports, then leaves the work to
 * Animate and returns no output; progress and the end come back through the two callbacks.
 */
#include "story/units/transform/ChangeTransformStoryTimeUnit.h"

#include <string>

#include "engine/core/Transform.h"
#include "story/units/base/StoryUnitValues.h"

void ChangeTransformStoryTimeUnit::Definition() {
    BaseProgressUnit::Definition();
    // A std::string so that the prefixes can be joined to it: "Scale" gives the ports "Start
    // Scale" and "Target Scale".
    const std::string what = AnimatedValue();
    ObjectInput = ValueInputPort("Object", "GameObject");
    TimeInput = ValueInputPort("Time", "float", engine::FlowValue(1.0f));
    StartInput = ValueInputPort("Start " + what, "Vec3", engine::FlowValue(engine::Vec3{0, 0, 0}));
    TargetInput = ValueInputPort("Target " + what, "Vec3", engine::FlowValue(engine::Vec3{0, 0, 0}));
    CurveInput = ValueInputPort("Curve", "curve", engine::FlowValue::Custom(defaultAnimationCurve));
}

const engine::ControlOutput* ChangeTransformStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    engine::Transform* transform = StoryUnitValues::TransformOf(flow.GetValue(ObjectInput));
    const float time = flow.GetValue(TimeInput).AsFloat();
    const engine::Vec3 start = flow.GetValue(StartInput).AsVec3();
    const engine::Vec3 target = flow.GetValue(TargetInput).AsVec3();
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
    // The curve is a local passed by reference, so an Animate that needs it after returning must
    // keep a copy.
    Animate(*services, transform, start, target, curve, time, CompleteOnce(),
            WhileGraphLives<float>([this](float p) { OnProgress(p); }));
    return nullptr;
}
