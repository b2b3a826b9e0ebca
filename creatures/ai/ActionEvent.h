#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/Object.h"
#include "creatures/ai/CreatureItem.h"

class GrownAnimal;

/// Item entry methods by name: (creature, completion). Items register theirs in their source file:
///   static const bool registered = ItemEntryMethods::Register<Bed>("ActivateSleep", &Bed::ActivateSleep);
using ItemEntryMethods = engine::MethodRegistry<GrownAnimal*, CreatureItem::Completion>;

/// An authored event of an item action: the item methods it calls, by name, in order. The first
/// listener's method name is the action's target string, the key items tell interactions apart by.
class ActionEvent {
public:
    struct Listener {
        engine::Ref<engine::Component> target;
        std::string method;
    };
    std::vector<Listener> listeners;

    void AddListener(engine::Component* target, const std::string& method) { listeners.push_back({target, method}); }
    /// The first listener's method name; empty without listeners.
    std::string TargetString() const { return listeners.empty() ? std::string() : listeners.front().method; }
    /// Calls every listener with (creature, completion); returns how many were called. A listener
    /// whose object is gone or whose class has no such method is logged and skipped.
    int Invoke(GrownAnimal* animal, const CreatureItem::Completion& completion) const;
};
