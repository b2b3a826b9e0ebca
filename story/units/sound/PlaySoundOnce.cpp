/*
 * Starts an unlooped sound and returns no output; the graph goes on when the completion callback
 * is called.
 */
#include "story/units/sound/PlaySoundOnce.h"

#include "foundation/sound/SoundManager.h"
#include "foundation/sound/SoundObject.h"

void PlaySoundOnce::Definition() {
    BaseUnit::Definition();
    SoundInput = ValueInputPort("Sound", "SoundItem");
}

const engine::ControlOutput* PlaySoundOnce::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    const engine::FlowValue soundValue = flow.GetValue(SoundInput);
    const SoundItem* item = soundValue.AsCustom<SoundItem>();
    sound_ = item ? *item : SoundItem();
    BaseUnit::Enter(flow);
    auto done = CompleteOnce();
    // Play gets the same callback that is called here when it returns null, so a sound that cannot
    // start does not hold up the graph.
    if (!SoundManager::Play(&sound_, false, nullptr, SoundManager::NO_BPM, true, done)) done();
    return nullptr;
}

static const bool registered = engine::FlowUnitTypes().Register<PlaySoundOnce>("PlaySoundOnce");
