/*
 * Reads the sound object from its port, stops it and returns OnComplete in the same call, so the
 * graph does not wait for anything.
 */
#include "story/units/sound/DestroySoundObjectStoryTimeUnit.h"

#include "foundation/sound/SoundObject.h"
#include "story/units/base/StoryUnitValues.h"

void DestroySoundObjectStoryTimeUnit::Definition() {
    BaseUnit::Definition();
    SoundObjectInput = ValueInputPort("Sound Object", "SoundObject");
}

const engine::ControlOutput* DestroySoundObjectStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    // An input that yields no SoundObject is passed over, and the graph still goes on.
    if (auto* sound = StoryUnitValues::ComponentOf<SoundObject>(flow.GetValue(SoundObjectInput))) sound->Stop();
    return OnComplete;
}

static const bool registered =
    engine::FlowUnitTypes().Register<DestroySoundObjectStoryTimeUnit>("DestroySoundObjectStoryTimeUnit");
