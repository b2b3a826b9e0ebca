/*
 * Copies the sound and reads the other ports, then hands the timed play to the sound manager.
 * Enter returns no output in either case: the end is reported through the completion callback, or
 * directly when there is no manager.
 */
#include "story/units/sound/PlaySoundForStoryTimeUnit.h"

#include "foundation/sound/SoundManager.h"

void PlaySoundForStoryTimeUnit::Definition() {
    BaseProgressUnit::Definition();
    SoundInput = ValueInputPort("Sound", "SoundItem");
    TimeInput = ValueInputPort("Time", "float", engine::FlowValue(1.0f));
    UseMonoInput = ValueInputPort("use mono", "bool", engine::FlowValue(true));
}

const engine::ControlOutput* PlaySoundForStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    const engine::FlowValue soundValue = flow.GetValue(SoundInput);
    const SoundItem* item = soundValue.AsCustom<SoundItem>();
    // PlaySoundFor gets the address of this copy, so it is a member that outlives the call. A port
    // without a SoundItem gives a default one.
    sound_ = item ? *item : SoundItem();
    const float time = flow.GetValue(TimeInput).AsFloat();
    const bool mono = flow.GetValue(UseMonoInput).AsBool();
    BaseProgressUnit::Enter(flow);
    SoundManager* sounds = SoundManager::Instance.get();
    if (!sounds) {
        OnActionComplete();
        OnProgress(1);
        return nullptr;
    }
    sounds->PlaySoundFor(&sound_, time, CompleteOnce(), WhileGraphLives<float>([this](float p) { OnProgress(p); }),
                         nullptr, mono);
    return nullptr;
}

static const bool registered = engine::FlowUnitTypes().Register<PlaySoundForStoryTimeUnit>("PlaySoundForStoryTimeUnit");
