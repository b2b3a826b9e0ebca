/*
 * Fades an object to a target opacity through the shared story services. Enter reads the inputs,
 * enters the base unit and starts the fade, returning no output; the fade's callbacks then drive
 * progress and completion.
 */
#include "story/units/picture/ChangeOpacityStoryTimeAction.h"

#include "engine/core/GameObject.h"
#include "story/units/base/StoryTimeServices.h"
#include "story/units/base/StoryUnitValues.h"

void ChangeOpacityStoryTimeAction::Definition() {
    BaseProgressUnit::Definition();
    ObjectInput = ValueInputPort("Object", "GameObject");
    TimeInput = ValueInputPort("Time", "float", engine::FlowValue(1.0f));
    TargetOpacityInput = ValueInputPort("Target Opacity", "float", engine::FlowValue(1.0f));
    OpacityCurveInput = ValueInputPort("Opacity Curve", "curve", engine::FlowValue::Custom(defaultAnimationCurve));
}

const engine::ControlOutput* ChangeOpacityStoryTimeAction::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    engine::GameObject* object = StoryUnitValues::ObjectOf(flow.GetValue(ObjectInput));
    const float time = flow.GetValue(TimeInput).AsFloat();
    const float opacity = flow.GetValue(TargetOpacityInput).AsFloat();
    const engine::FlowValue curveValue = flow.GetValue(OpacityCurveInput);
    const engine::AnimationCurve curve = StoryValueTypes::CurveOf(curveValue, defaultAnimationCurve);
    BaseProgressUnit::Enter(flow);
    StoryTimeServices* services = StoryTimeServices::Instance();
    // With nothing to fade, the unit reports full progress and completes at once; otherwise the
    // graph would wait for a callback that never comes.
    if (!services || !object) {
        OnProgress(1);
        OnActionComplete();
        return nullptr;
    }
    // Completion goes through CompleteOnce, while the progress callback, which captures this, is
    // tied to the life of the graph by WhileGraphLives.
    services->AnimateOpacity(object, opacity, curve, time, CompleteOnce(),
                             WhileGraphLives<float>([this](float p) { OnProgress(p); }));
    return nullptr;
}

static const bool registered =
    engine::FlowUnitTypes().Register<ChangeOpacityStoryTimeAction>("ChangeOpacityStoryTimeAction");
