/*
 * Resolves a graph value to a scene object by trying it as a scene object first, then as a
 * component whose owner is taken. The list form applies the same test to each element, so its
 * result can be shorter than the list.
 */
#include "story/units/base/StoryUnitValues.h"

#include "engine/core/Component.h"

engine::GameObject* StoryUnitValues::ObjectOf(const engine::FlowValue& value) {
    engine::Object* object = value.AsObject();
    if (!object) return nullptr;
    if (auto* gameObject = dynamic_cast<engine::GameObject*>(object)) return gameObject;
    if (auto* component = dynamic_cast<engine::Component*>(object)) return component->gameObject();
    return nullptr;
}

std::vector<engine::GameObject*> StoryUnitValues::ObjectsOf(const engine::FlowValue& list) {
    std::vector<engine::GameObject*> objects;
    for (const engine::FlowValue& item : list.AsList())
        if (engine::GameObject* object = ObjectOf(item)) objects.push_back(object);
    return objects;
}
