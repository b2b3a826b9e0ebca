#include "story/units/FadeOutMainSoundStoryTimeUnit.h"

#include "foundation/sound/SoundManager.h"

void FadeOutMainSoundStoryTimeUnit::Definition() { BaseProgressUnit::Definition(); }

const engine::ControlOutput* FadeOutMainSoundStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    BaseProgressUnit::Enter(flow);
    SoundManager* sounds = SoundManager::Instance.get();
    if (!sounds) {
        OnProgress(1);
        OnActionComplete();
        return nullptr;
    }
    sounds->SetMixerVolumeStoryTime(1, false, CompleteOnce(),
                                    WhileGraphLives<float>([this](float p) { OnProgress(p); }));
    return nullptr;
}

static const bool registered =
    engine::FlowUnitTypes().Register<FadeOutMainSoundStoryTimeUnit>("FadeOutMainSoundStoryTimeUnit");
