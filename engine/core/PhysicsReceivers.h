#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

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

namespace engine {

/// Reports the change between last step's touching pairs and this step's: a pair only in
/// `before` exits, only in `now` enters, in both stays (or exits then enters when it turned
/// between trigger and contact). Both maps are sorted by pair, so reports come in creation order.
template <class Phase, class PairMap, class ReportFn>
void ReportTouchChanges(const PairMap& before, const PairMap& now, ReportFn report) {
    auto old = before.begin();
    auto cur = now.begin();
    while (old != before.end() || cur != now.end()) {
        if (cur == now.end() || (old != before.end() && old->first < cur->first)) {
            report(old->second, Phase::Exit);
            ++old;
        } else if (old == before.end() || cur->first < old->first) {
            report(cur->second, Phase::Enter);
            ++cur;
        } else {
            if (old->second.trigger == cur->second.trigger) {
                report(cur->second, Phase::Stay);
            } else {
                report(old->second, Phase::Exit);
                report(cur->second, Phase::Enter);
            }
            ++old;
            ++cur;
        }
    }
}

}  // namespace engine
