/*
 * Glides the pitch of a sound from one position to another over time, with the sound manager doing
 * the work and calling back with progress and completion. The entering flow ends here, and the
 * graph resumes on completion.
 */
#include "story/units/sound/ChangePitchStoryTimeUnit.h"

#include <cmath>

#include "foundation/sound/SoundManager.h"
#include "foundation/sound/SoundObject.h"
#include "story/units/base/StoryUnitValues.h"

void ChangePitchStoryTimeUnit::Definition() {
    BaseProgressUnit::Definition();
    SoundObjectInput = ValueInputPort("Sound Object", "SoundObject");
    TimeInput = ValueInputPort("Time", "float", engine::FlowValue(1.0f));
    StartPositionInput = ValueInputPort("Start Position", "float", engine::FlowValue(0.0f));
    TargetPositionInput = ValueInputPort("Target Position", "float", engine::FlowValue(1.0f));
    CurveInput = ValueInputPort("Curve", "curve", engine::FlowValue::Custom(defaultAnimationCurve));
}

const engine::ControlOutput* ChangePitchStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    auto* sound = StoryUnitValues::ComponentOf<SoundObject>(flow.GetValue(SoundObjectInput));
    const float time = flow.GetValue(TimeInput).AsFloat();
    // Positions are exponents, so equal steps multiply the pitch by equal ratios. The default
    // start 0 gives a factor of 1, and the default target 1 gives pitchBase itself.
    const float start = std::pow(pitchBase, flow.GetValue(StartPositionInput).AsFloat());
    const float target = std::pow(pitchBase, flow.GetValue(TargetPositionInput).AsFloat());
    const engine::FlowValue curveValue = flow.GetValue(CurveInput);
    const engine::AnimationCurve curve = StoryValueTypes::CurveOf(curveValue, defaultAnimationCurve);
    BaseProgressUnit::Enter(flow);
    SoundManager* sounds = SoundManager::Instance.get();
    // With no sound manager the step counts as finished: full progress first, then completion, so
    // the graph does not hang.
    if (!sounds) {
        OnProgress(1);
        OnActionComplete();
        return nullptr;
    }
    sounds->ChangePitch(sound, start, target, curve, time, CompleteOnce(),
                        WhileGraphLives<float>([this](float p) { OnProgress(p); }));
    return nullptr;
}

static const bool registered = engine::FlowUnitTypes().Register<ChangePitchStoryTimeUnit>("ChangePitchStoryTimeUnit");
