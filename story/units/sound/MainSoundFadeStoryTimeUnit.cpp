/*
 * Hands the fade to the sound manager and returns no output, so the graph goes on through the
 * completion callback instead.
 */
#include "story/units/sound/MainSoundFadeStoryTimeUnit.h"

#include "foundation/sound/SoundManager.h"

void MainSoundFadeStoryTimeUnit::Definition() { BaseProgressUnit::Definition(); }

const engine::ControlOutput* MainSoundFadeStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    BaseProgressUnit::Enter(flow);
    SoundManager* sounds = SoundManager::Instance.get();
    // Without a manager no callback would come, so full progress and the end are reported here.
    if (!sounds) {
        OnProgress(1);
        OnActionComplete();
        return nullptr;
    }
    sounds->SetMixerVolumeStoryTime(1, FadesMainIn(), CompleteOnce(),
                                    WhileGraphLives<float>([this](float p) { OnProgress(p); }));
    return nullptr;
}
