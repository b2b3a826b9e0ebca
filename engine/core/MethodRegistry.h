#pragma once
#include <exception>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/GuardedCall.h"
#include "engine/core/RegistryLog.h"
#include "platform/Log.h"

namespace engine {

/// Methods of components reached by name, one table per argument list: animation events and button
/// handlers take no arguments (MethodRegistry<>), messages take their text
/// (MethodRegistry<const std::string&>), an item's entry method takes the creature and a callback.
/// Game classes register with a static registrar in their source file:
///   static const bool registered = MethodRegistry<>::Register<Bed>("BounceStartEvent", &Bed::BounceStartEvent);
/// A base class's registration also serves derived classes; where both register a name, the
/// registration of the object's own class wins, then the first registered base.
/// Invoke logs a name no class registered once per name and argument list; Send leaves reporting a
/// name that reached nobody to its caller, which knows the context (the animator, the message).
template <class... Args>
class MethodRegistry {
public:
    /// Adds `method` of T under `name`; returns true (for static registrars). A second registration
    /// of the same class and name replaces the first. The method's result is ignored.
    template <class T, class R>
    static bool Register(const std::string& name, R (T::*method)(Args...)) {
        static_assert(std::is_base_of_v<Component, T>, "methods by name belong to components");
        auto& entries = Table()[name];
        Invoker invoke = [method](Component* target, Args... args) {
            (static_cast<T*>(target)->*method)(std::forward<Args>(args)...);
        };
        for (Entry& e : entries)
            if (e.type == std::type_index(typeid(T))) {
                e.invoke = std::move(invoke);
                return true;
            }
        entries.push_back(Entry{std::type_index(typeid(T)), &Accepts<T>, std::move(invoke)});
        return true;
    }

    /// Whether any class registered `name`.
    static bool IsRegistered(const std::string& name) { return Table().count(name) > 0; }
    /// Whether `target`'s class (or a base) registered `name`.
    static bool Has(const Component& target, const std::string& name) {
        auto found = Table().find(name);
        if (found == Table().end()) return false;
        return Pick(found->second, &target) != nullptr;
    }

    /// Calls `name` on `target`; false when its class has no such method. Exceptions reach the caller.
    static bool Invoke(Component& target, const std::string& name, Args... args) {
        const std::vector<Entry>* entries = Lookup(name);
        if (!entries) return false;
        const Entry* e = Pick(*entries, &target);
        if (!e) return false;
        auto invoke = e->invoke;  // the method may register more names
        invoke(&target, std::forward<Args>(args)...);
        return true;
    }

    /// Calls `name` on every component of `object` whose class has it, in component order, disabled
    /// behaviours too; an exception is logged naming the method and object, and the next receiver
    /// still runs. Components added by a receiver are not called. Returns how many were called.
    static int Send(GameObject& object, const std::string& name, Args... args) {
        auto found = Table().find(name);
        if (found == Table().end()) return 0;
        const std::vector<Entry> entries = found->second;
        std::vector<Ref<Component>> receivers;
        for (auto& c : object.components()) receivers.emplace_back(c.get());
        int called = 0;
        for (auto& ref : receivers) {
            Component* target = ref.get();
            if (!target) continue;
            const Entry* e = Pick(entries, target);
            if (!e) continue;
            ++called;
            GuardedCall([&] { return "Method " + name + " on '" + object.name() + "'"; },
                        [&] { e->invoke(target, args...); });
        }
        return called;
    }

private:
    // Called only on a target its entry accepts.
    using Invoker = std::function<void(Component*, Args...)>;
    struct Entry {
        std::type_index type;
        bool (*accepts)(const Component*);
        Invoker invoke;
    };

    template <class T>
    static bool Accepts(const Component* target) {
        return dynamic_cast<const T*>(target) != nullptr;
    }

    // Function-local so static registrars in other translation units may run first.
    static std::map<std::string, std::vector<Entry>>& Table() {
        static std::map<std::string, std::vector<Entry>> table;
        return table;
    }
    static const std::vector<Entry>* Lookup(const std::string& name) {
        auto found = Table().find(name);
        if (found != Table().end()) return &found->second;
        RegistryLog::ReportUnknown(sizeof...(Args) == 0 ? "Method" : "Method with arguments", name);
        return nullptr;
    }
    static const Entry* Pick(const std::vector<Entry>& entries, const Component* target) {
        const std::type_index own(typeid(*target));
        for (const Entry& e : entries)
            if (e.type == own) return &e;
        for (const Entry& e : entries)
            if (e.accepts(target)) return &e;
        return nullptr;
    }
};

}  // namespace engine
