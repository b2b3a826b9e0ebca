/*
 * Hands an item object to the scene's unlockable items service to be taken away, and goes on in
 * the same entry.
 */
#include "story/units/house/DespawnUnlockableItemStoryTimeUnit.h"

#include "story/units/base/StoryTimeWorld.h"
#include "story/units/base/StoryUnitValues.h"

void DespawnUnlockableItemStoryTimeUnit::Definition() {
    BaseUnit::Definition();
    ItemInput = ValueInputPort("Item", "GameObject");
}

const engine::ControlOutput* DespawnUnlockableItemStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    engine::GameObject* item = StoryUnitValues::ObjectOf(flow.GetValue(ItemInput));
    IStoryUnlockableItems* items = engine::Service<IStoryUnlockableItems>::Get();
    // Both are optional: with no item, or in a scene without the service, nothing changes and the
    // graph still goes on.
    if (item && items) items->DespawnUnlockableItem(item);
    return OnComplete;
}

static const bool registered =
    engine::FlowUnitTypes().Register<DespawnUnlockableItemStoryTimeUnit>("DespawnUnlockableItemStoryTimeUnit");
