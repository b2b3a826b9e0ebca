/*
 * Locks the actions of one active house item, looked up by its tag in the item registry, and goes
 * on in the same entry. It needs both the registry and the story item actions; if one is missing,
 * nothing changes.
 */
#include "story/units/house/LockHouseItem.h"

#include "engine/core/GameObject.h"
#include "items/framework/ItemBase.h"
#include "items/registry/ItemManager.h"
#include "story/units/base/StoryTimeWorld.h"

void LockHouseItem::Definition() {
    BaseUnit::Definition();
    ItemTagInput = ValueInputPort("Item Tag", "string", engine::FlowValue(std::string()));
}

const engine::ControlOutput* LockHouseItem::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    const std::string tag = flow.GetValue(ItemTagInput).AsString();
    ItemManager* registry = ItemManager::Instance.get();
    IStoryItemActions* actions = engine::Service<IStoryItemActions>::Get();
    if (!registry || !actions) return OnComplete;
    // An unknown tag, or an entry whose item is null, locks nothing.
    auto found = registry->activeItemDict.find(tag);
    if (found != registry->activeItemDict.end() && found->second)
        actions->LockActions(found->second->gameObject(), true);
    return OnComplete;
}

static const bool registered = engine::FlowUnitTypes().Register<LockHouseItem>("LockHouseItem");
