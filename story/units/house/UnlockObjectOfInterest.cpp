/*
 * Releases the item actions of an object by calling LockActions with false, where LockHouseItem
 * passes true, and goes on in the same entry. Without an object or the service nothing changes.
 */
#include "story/units/house/UnlockObjectOfInterest.h"

#include "story/units/base/StoryTimeWorld.h"
#include "story/units/base/StoryUnitValues.h"

void UnlockObjectOfInterest::Definition() {
    BaseUnit::Definition();
    ObjectInput = ValueInputPort("Object", "GameObject");
}

const engine::ControlOutput* UnlockObjectOfInterest::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    engine::GameObject* object = StoryUnitValues::ObjectOf(flow.GetValue(ObjectInput));
    IStoryItemActions* actions = engine::Service<IStoryItemActions>::Get();
    if (object && actions) actions->LockActions(object, false);
    return OnComplete;
}

static const bool registered = engine::FlowUnitTypes().Register<UnlockObjectOfInterest>("UnlockObjectOfInterest");
