/*
 * Has a creature use an item object through the story item actions and holds the graph until the
 * interaction calls back. Enter returns no output on this path; CompleteOnce is handed to the
 * service to carry the story on.
 */
#include "story/units/house/InteractWithObjectOfInterestStoryTimeUnit.h"

#include "creatures/Animal.h"
#include "platform/Log.h"
#include "story/units/base/StoryTimeWorld.h"
#include "story/units/base/StoryUnitValues.h"

void InteractWithObjectOfInterestStoryTimeUnit::Definition() {
    BaseUnit::Definition();
    AnimalInput = ValueInputPort("Animal", "Adult");
    ObjectInput = ValueInputPort("Object", "ObjectOfInterest");
}

const engine::ControlOutput* InteractWithObjectOfInterestStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    Animal* animal = StoryUnitValues::ComponentOf<Animal>(flow.GetValue(AnimalInput));
    engine::GameObject* object = StoryUnitValues::ObjectOf(flow.GetValue(ObjectInput));
    BaseUnit::Enter(flow);
    IStoryItemActions* actions = engine::Service<IStoryItemActions>::Get();
    // If the service, the creature or the object is missing, no interaction starts and nothing
    // would call back, so the unit completes itself.
    if (!actions || !animal || !object) {
        platform::Log::Warning("InteractWithObjectOfInterestStoryTimeUnit: no interaction can run; the story goes on");
        OnActionComplete();
        return nullptr;
    }
    actions->Interact(object, animal, CompleteOnce());
    return nullptr;
}

static const bool registered = engine::FlowUnitTypes().Register<InteractWithObjectOfInterestStoryTimeUnit>(
    "InteractWithObjectOfInterestStoryTimeUnit");
