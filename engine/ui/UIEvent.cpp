/*
 * Runs listeners stored as a target and a method name through one invoker shared by the whole
 * program. Call checks the target, then the invoker, then whether the method was found; a failure
 * is logged and the call returns, so the event goes on to its next listener.
 */
#include "engine/ui/UIEvent.h"

#include "engine/core/GameObject.h"
#include "engine/core/GuardedCall.h"
#include "platform/Log.h"

namespace engine {

namespace {
PersistentCallInvoker::Invoker& CurrentInvoker() {
    // Built on first use, so it can be set even during static initialisation elsewhere. It is
    // empty until Set is called, and setting an empty function makes isSet false again.
    static PersistentCallInvoker::Invoker invoker;
    return invoker;
}

std::string TargetName(Object& target) {
    if (auto* object = dynamic_cast<GameObject*>(&target)) return object->name();
    if (auto* component = dynamic_cast<Component*>(&target)) return component->name();
    return "object " + std::to_string(target.GetInstanceID());
}
}  // namespace

void PersistentCallInvoker::Set(Invoker invoker) { CurrentInvoker() = std::move(invoker); }

bool PersistentCallInvoker::isSet() { return static_cast<bool>(CurrentInvoker()); }

void PersistentCallInvoker::Call(const PersistentCall& call, const std::vector<std::any>& args,
                                 const std::string& context) {
    Object* target = call.target.get();
    if (!target) {
        platform::Log::Warning(context + ": the target of listener \"" + call.methodName +
                               "\" no longer exists; the call is skipped.");
        return;
    }
    if (!CurrentInvoker()) {
        platform::Log::Error(context + ": cannot call \"" + call.methodName + "\" on " + TargetName(*target) +
                             " because no method registry is installed (PersistentCallInvoker::Set).");
        return;
    }
    // The guard keeps an exception in the method from reaching the event's loop.
    GuardedCall([&] { return context + ": " + call.methodName; }, [&] {
        if (!CurrentInvoker()(*target, call.methodName, args))
            platform::Log::Error(context + ": " + TargetName(*target) + " has no registered method \"" +
                                 call.methodName + "\"; register it with the method registry.");
    });
}

}  // namespace engine
