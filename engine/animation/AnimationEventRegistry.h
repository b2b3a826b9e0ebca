#pragma once
#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>

#include "engine/core/Behaviour.h"

namespace engine {

class GameObject;

/// Methods that animation events may call, by name. A clip event names a method ("BounceStartEvent");
/// when the clip reaches the event, every behaviour on the animated object whose class registered
/// that name is called, in component order.
///
/// Game classes register with a static registrar in their source file:
///   static const bool registered = AnimationEventRegistry::Register<Bed>("BounceStartEvent", &Bed::BounceStartEvent);
/// Registering a base class method also serves derived classes (a virtual method dispatches as usual).
class AnimationEventRegistry {
public:
    /// Adds `method` of T under `name`; returns true (for static registrars). A second registration
    /// of the same class and name is ignored.
    template <class T>
    static bool Register(const std::string& name, void (T::*method)()) {
        static_assert(std::is_base_of_v<Behaviour, T>, "animation events call methods of behaviours");
        return RegisterErased(name, std::type_index(typeid(T)), [method](Behaviour* target) {
            auto* typed = dynamic_cast<T*>(target);
            if (!typed) return false;
            (typed->*method)();
            return true;
        });
    }

    /// Calls `name` on every behaviour of `object` that has it (disabled ones too, as messages are);
    /// an exception is logged and the next receiver still runs. Returns how many were called.
    static int Send(GameObject& object, const std::string& name);
    /// Whether any class registered `name`.
    static bool IsRegistered(const std::string& name);

private:
    using Invoker = std::function<bool(Behaviour*)>;
    static bool RegisterErased(const std::string& name, std::type_index type, Invoker invoker);
};

}  // namespace engine
