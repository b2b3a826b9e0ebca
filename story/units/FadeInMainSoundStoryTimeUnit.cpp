#include "story/units/FadeInMainSoundStoryTimeUnit.h"

#include "foundation/sound/SoundManager.h"

void FadeInMainSoundStoryTimeUnit::Definition() { BaseProgressUnit::Definition(); }

const engine::ControlOutput* FadeInMainSoundStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    BaseProgressUnit::Enter(flow);
    SoundManager* sounds = SoundManager::Instance.get();
    if (!sounds) {
        OnProgress(1);
        OnActionComplete();
        return nullptr;
    }
    sounds->SetMixerVolumeStoryTime(1, true, CompleteOnce(),
                                    WhileGraphLives<float>([this](float p) { OnProgress(p); }));
    return nullptr;
}

static const bool registered =
    engine::FlowUnitTypes().Register<FadeInMainSoundStoryTimeUnit>("FadeInMainSoundStoryTimeUnit");
