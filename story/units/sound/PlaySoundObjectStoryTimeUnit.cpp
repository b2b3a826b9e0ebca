/*
 * Starts a sound through one of three Play overloads, chosen by the location and the follow flag.
 * A sound that started is added to the story's sounds, then set on the output port for later units
 * such as the one that stops it. The graph goes on in the same call and does not wait for the
 * sound to end.
 */
#include "story/units/sound/PlaySoundObjectStoryTimeUnit.h"

#include "engine/core/Transform.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/sound/SoundObject.h"
#include "story/units/base/StoryTimeServices.h"
#include "story/units/base/StoryUnitValues.h"

void PlaySoundObjectStoryTimeUnit::Definition() {
    BaseUnit::Definition();
    SoundInput = ValueInputPort("Sound", "SoundItem");
    LoopInput = ValueInputPort("Loop", "bool", engine::FlowValue(true));
    FollowTransformInput = ValueInputPort("Follow Transform", "bool", engine::FlowValue(false));
    LocationInput = ValueInputPort("Location", "Transform");
    SoundObjectOutput = ValueOutputPort("Sound Object", "SoundObject");
}

const engine::ControlOutput* PlaySoundObjectStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    BaseUnit::Enter(flow);
    const engine::FlowValue soundValue = flow.GetValue(SoundInput);
    const SoundItem* item = soundValue.AsCustom<SoundItem>();
    // The copy is a member because Play is given its address; a port without a SoundItem leaves a
    // default item.
    sound_ = item ? *item : SoundItem();
    engine::Transform* location = StoryUnitValues::TransformOf(flow.GetValue(LocationInput));
    const bool follow = flow.GetValue(FollowTransformInput).AsBool();
    const bool loop = flow.GetValue(LoopInput).AsBool();
    SoundObject* played = nullptr;
    // Without a location the follow flag has no effect. With one, following passes the transform
    // itself, while the last case passes only the position read now.
    if (!location)
        played = SoundManager::Play(&sound_, loop, nullptr, SoundManager::NO_BPM, true);
    else if (follow)
        played = SoundManager::Play(location, &sound_, loop, nullptr, SoundManager::NO_BPM, true);
    else
        played = SoundManager::Play(location->position(), &sound_, loop, nullptr, SoundManager::NO_BPM, true);
    if (played)
        if (StoryTimeServices* services = StoryTimeServices::Instance()) services->AddStorySound(played);
    // Set even when nothing played: the output then holds a null object instead of a value from an
    // earlier run.
    flow.SetValue(SoundObjectOutput, engine::FlowValue(static_cast<engine::Object*>(played)));
    return OnComplete;
}

static const bool registered =
    engine::FlowUnitTypes().Register<PlaySoundObjectStoryTimeUnit>("PlaySoundObjectStoryTimeUnit");
