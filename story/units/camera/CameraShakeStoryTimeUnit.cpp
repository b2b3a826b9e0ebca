/*
 * Reads the shake settings, then hands them to the camera with a completion callback; Enter itself
 * returns no output. The ports default to 0, so a unit left at its defaults asks for a shake of
 * zero amplitude and zero duration.
 */
#include "story/units/camera/CameraShakeStoryTimeUnit.h"

#include "story/units/base/StoryTimeWorld.h"

void CameraShakeStoryTimeUnit::Definition() {
    BaseUnit::Definition();
    AmplitudeInput = ValueInputPort("Amplitude", "float", engine::FlowValue(0.0f));
    FrequencyInput = ValueInputPort("Frequency", "float", engine::FlowValue(0.0f));
    DurationInput = ValueInputPort("Duration", "float", engine::FlowValue(0.0f));
}

const engine::ControlOutput* CameraShakeStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    const float amplitude = flow.GetValue(AmplitudeInput).AsFloat();
    const float frequency = flow.GetValue(FrequencyInput).AsFloat();
    const float duration = flow.GetValue(DurationInput).AsFloat();
    BaseUnit::Enter(flow);
    IStoryCamera* camera = engine::Service<IStoryCamera>::Get();
    // The short circuit keeps a missing service from being dereferenced, and a shake that cannot
    // start completes at once.
    if (!camera || !camera->Shake(amplitude, frequency, duration, CompleteOnce())) OnActionComplete();
    return nullptr;
}

static const bool registered = engine::FlowUnitTypes().Register<CameraShakeStoryTimeUnit>("CameraShakeStoryTimeUnit");
