#pragma once
#include <any>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {

/// A listener stored as data (a target object and a method name), as scene files wire buttons.
struct PersistentCall {
    Ref<Object> target;
    std::string methodName;
};

/// Calls persistent listeners by method name. The engine knows no methods by name: the program
/// installs the method registry's invoker here. The arguments are the event's, boxed in order.
class PersistentCallInvoker {
public:
    /// Calls `methodName` on `target`; returns false when no such method is registered.
    using Invoker =
        std::function<bool(Object& target, const std::string& methodName, const std::vector<std::any>& args)>;
    static void Set(Invoker invoker);
    static bool isSet();
    /// Calls one persistent listener; a missing target, invoker or method is logged and skipped.
    static void Call(const PersistentCall& call, const std::vector<std::any>& args, const std::string& context);
};

/// The event of a widget (a button's click, a slider's value). Persistent listeners run first,
/// in the order added, then runtime listeners in the order added. A listener that throws is
/// logged with the event's context and the others still run.
template <class... Args>
class UIEvent {
public:
    using Token = typename Event<Args...>::Token;

    /// `context` names the event in logs ("Button.onClick").
    explicit UIEvent(std::string context = "UIEvent") : context_(std::move(context)) {}

    Token AddListener(std::function<void(Args...)> listener) { return listeners_.Add(std::move(listener)); }
    /// A listener that lives only as long as `owner`.
    Token AddListener(const Object* owner, std::function<void(Args...)> listener) {
        return listeners_.Add(owner, std::move(listener));
    }
    void RemoveListener(Token token) { listeners_.Remove(token); }
    /// Removes the runtime listeners; persistent ones stay, as they are part of the scene.
    void RemoveAllListeners() { listeners_.Clear(); }
    int listenerCount() const { return listeners_.Count(); }

    void AddPersistentListener(Object* target, std::string methodName) {
        persistent_.push_back({Ref<Object>(target), std::move(methodName)});
    }
    const std::vector<PersistentCall>& persistentListeners() const { return persistent_; }

    void Invoke(Args... args) {
        if (!persistent_.empty()) {
            std::vector<std::any> boxed{std::any(args)...};
            auto calls = persistent_;
            for (const PersistentCall& call : calls) PersistentCallInvoker::Call(call, boxed, context_);
        }
        listeners_.InvokeGuarded(context_, args...);
    }

private:
    std::string context_;
    Event<Args...> listeners_;
    std::vector<PersistentCall> persistent_;
};

}  // namespace engine
