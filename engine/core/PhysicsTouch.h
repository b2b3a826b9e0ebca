#pragma once
#include <type_traits>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/GuardedCall.h"
#include "engine/core/Object.h"
#include "engine/core/PhysicsReceivers.h"

namespace engine {

enum class TouchPhase { Enter, Stay, Exit };

/// A touching or overlapping pair of colliders after a step, the same shape in 2D and 3D.
template <class Collider, class Body, class Vec, class Contact>
struct PhysicsTouch {
    Ref<Collider> low, high;  // by creation
    Ref<Body> lowBody, highBody;
    bool trigger = false;
    Contact contact;  // what the world knows of the contact; normals point towards `low`
    Vec lowVelocity, highVelocity;
};

/// The behaviour hooks one kind of world reports to, by phase (Enter, Stay, Exit).
template <class Collider, class Collision>
struct TouchHooks {
    struct TriggerHook {
        const char* name;
        void (Behaviour::*call)(Collider*);
    };
    struct CollisionHook {
        const char* name;
        void (Behaviour::*call)(const Collision&);
    };
    TriggerHook trigger[3];
    CollisionHook collision[3];
};

/// Reports a touch to both of its sides, the older collider's object first. Each receiver still
/// there and active gets the phase's trigger hook with the other collider, or its collision hook
/// with `makeCollision(self, selfBody, other, otherBody, selfIsLow)`. A hook that destroys a
/// collider of the pair ends the report.
template <class Collision, class Touch, class Hooks, class MakeCollision>
void ReportTouch(const Touch& touch, TouchPhase phase, const Hooks& hooks, MakeCollision makeCollision) {
    const int index = static_cast<int>(phase);
    auto side = [&](auto* self, auto* selfBody, auto* other, auto* otherBody, bool selfIsLow) {
        std::vector<Ref<Behaviour>> receivers = PhysicsReceivers(self, selfBody);
        if (receivers.empty()) return;
        Ref<std::remove_pointer_t<decltype(other)>> otherRef(other);
        Collision collision;
        if (!touch.trigger) collision = makeCollision(self, selfBody, other, otherBody, selfIsLow);
        for (auto& ref : receivers) {
            Behaviour* b = ref.get();
            if (!b || !otherRef || !b->gameObject()->activeInHierarchy()) continue;
            if (touch.trigger) {
                const auto& hook = hooks.trigger[index];
                CallGuarded(b, hook.name, [&] { (b->*hook.call)(other); });
            } else {
                const auto& hook = hooks.collision[index];
                CallGuarded(b, hook.name, [&] { (b->*hook.call)(collision); });
            }
        }
    };
    if (!touch.low || !touch.high) return;
    side(touch.low.get(), touch.lowBody.get(), touch.high.get(), touch.highBody.get(), true);
    if (!touch.low || !touch.high) return;
    side(touch.high.get(), touch.highBody.get(), touch.low.get(), touch.lowBody.get(), false);
}

}  // namespace engine
