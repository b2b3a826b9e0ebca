#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"

namespace engine {

/// The behaviours a physics report goes to: every behaviour on the collider's object and, when
/// the body sits on another object, on the body's object too (disabled ones included, as game
/// code expects). Held as references, since a receiver may destroy another.
inline std::vector<Ref<Behaviour>> PhysicsReceivers(const Component* collider, const Component* body) {
    std::vector<Ref<Behaviour>> receivers;
    auto collect = [&](GameObject* object) {
        if (!object || !object->activeInHierarchy()) return;
        for (auto& c : object->components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) receivers.emplace_back(b);
    };
    collect(collider->gameObject());
    if (body && body->gameObject() != collider->gameObject()) collect(body->gameObject());
    return receivers;
}

}  // namespace engine
