#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/flowgraph/FlowValue.h"

/// Reads the scene references a story graph hands its units. A graph variable may be bound to
/// the scene object or to one of its components, so every reader accepts both.
class StoryUnitValues {
public:
    /// The scene object itself, the object of a component, or nullptr.
    static engine::GameObject* ObjectOf(const engine::FlowValue& value);
    static engine::Transform* TransformOf(const engine::FlowValue& value) {
        engine::GameObject* object = ObjectOf(value);
        return object ? object->transform() : nullptr;
    }
    /// The value as a T, else the T on its scene object, else nullptr.
    template <class T>
    static T* ComponentOf(const engine::FlowValue& value) {
        if (T* direct = value.AsObjectOf<T>()) return direct;
        engine::GameObject* object = ObjectOf(value);
        return object ? object->GetComponent<T>() : nullptr;
    }
    /// The scene object of every element of a list that still exists, in order.
    static std::vector<engine::GameObject*> ObjectsOf(const engine::FlowValue& list);
};
