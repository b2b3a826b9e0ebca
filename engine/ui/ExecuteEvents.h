#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/EventHandlers.h"
#include "engine/core/GameObject.h"
#include "engine/core/GuardedCall.h"

namespace engine {

/// Sends UI events to the handlers on objects. Only handlers of active objects whose behaviours
/// are enabled receive them; a handler that throws is logged and the others still run.
///
///   ExecuteEvents::ExecuteHierarchy(hit, data, &IPointerDownHandler::OnPointerDown);
class ExecuteEvents {
public:
    /// The handlers of type H on `object` that can receive events now, in component order.
    template <class H>
    static std::vector<H*> HandlersOn(const GameObject* object) {
        std::vector<H*> found;
        if (!object || object->IsMarkedForDestroy() || !object->activeInHierarchy()) return found;
        for (auto& component : object->components()) {
            auto* handler = dynamic_cast<H*>(component.get());
            if (!handler || component->IsMarkedForDestroy()) continue;
            if (auto* behaviour = dynamic_cast<Behaviour*>(component.get()); behaviour && !behaviour->enabled())
                continue;
            found.push_back(handler);
        }
        return found;
    }

    /// Calls `method` on every handler H of `target`; true when there was one.
    template <class H, class Data>
    static bool Execute(GameObject* target, Data& data, void (H::*method)(Data&)) {
        std::vector<H*> handlers = HandlersOn<H>(target);
        Ref<GameObject> alive(target);
        for (H* handler : handlers) {
            if (!alive) break;
            Guard(H::kEvent, target->name(), [&] { (handler->*method)(data); });
        }
        return !handlers.empty();
    }

    /// The first object from `start` up through its parents with a handler H, or nullptr.
    template <class H>
    static GameObject* GetEventHandler(GameObject* start) {
        for (Transform* t = start ? start->transform() : nullptr; t; t = t->parent())
            if (!HandlersOn<H>(t->gameObject()).empty()) return t->gameObject();
        return nullptr;
    }

    /// Sends the event to the first object from `start` upward that handles it; returns that object.
    template <class H, class Data>
    static GameObject* ExecuteHierarchy(GameObject* start, Data& data, void (H::*method)(Data&)) {
        GameObject* handler = GetEventHandler<H>(start);
        if (handler) Execute<H>(handler, data, method);
        return handler;
    }

private:
    template <class F>
    static void Guard(const char* event, const std::string& objectName, F&& call) {
        GuardedCall([&] { return std::string(event) + " on \"" + objectName + "\""; }, call);
    }
};

}  // namespace engine
