/*
 * Asks the scene's unlockable items service for the object behind a reference, switches it on or
 * off and puts it on the output, all in one entry. Without a service, or when it gives no object,
 * the graph still goes on, so units fed by the output must expect null.
 */
#include "story/units/house/SpawnRequiredItemStoryTimeUnit.h"

#include "engine/core/GameObject.h"
#include "platform/Log.h"
#include "story/units/base/StoryTimeWorld.h"

void SpawnRequiredItemStoryTimeUnit::Definition() {
    BaseUnit::Definition();
    ItemInput = ValueInputPort("Item", "UnlockableItemReference");
    IsActiveInput = ValueInputPort("Is Active", "bool", engine::FlowValue(true));
    SpawnedObjectOutput = ValueOutputPort("Spawned Object", "GameObject");
}

const engine::ControlOutput* SpawnRequiredItemStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    const std::string reference = flow.GetValue(ItemInput).AsString();
    const bool active = flow.GetValue(IsActiveInput).AsBool();
    engine::GameObject* spawned = nullptr;
    if (IStoryUnlockableItems* items = engine::Service<IStoryUnlockableItems>::Get())
        spawned = items->SpawnUnlockableItem(reference);
    else
        platform::Log::Warning("SpawnRequiredItemStoryTimeUnit: this scene has no unlockable items; \"" + reference +
                               "\" does not come");
    if (spawned) spawned->SetActive(active);
    // The output is written for null too, so that an object from an earlier entry does not linger
    // there.
    flow.SetValue(SpawnedObjectOutput, engine::FlowValue(static_cast<engine::Object*>(spawned)));
    return OnComplete;
}

static const bool registered =
    engine::FlowUnitTypes().Register<SpawnRequiredItemStoryTimeUnit>("SpawnRequiredItemStoryTimeUnit");
