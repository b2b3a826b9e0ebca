#pragma once
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

class Behaviour;

/// Logs the exception being handled as "<context>: <what>" ("unknown exception" when it is not a
/// std::exception). Call it only inside a catch block.
void LogCaughtException(std::string_view context);

/// "<class>.<hook>", how a behaviour's hook is named in the log.
std::string HookContext(const Behaviour* behaviour, const char* hook);

/// Calls `call`; an exception from it is logged with `context` and the caller goes on. `context`
/// is a string or a callable that makes one, called only when something was thrown, so the common
/// path builds no text. Returns whether the call ended without an exception.
template <class Context, class F>
bool GuardedCall(const Context& context, F&& call) {
    try {
        call();
        return true;
    } catch (...) {
        if constexpr (std::is_invocable_v<const Context&>)
            LogCaughtException(context());
        else
            LogCaughtException(context);
        return false;
    }
}

/// Calls a behaviour's hook; an exception is logged with the class and hook, and the caller goes on.
template <class F>
void CallGuarded(Behaviour* behaviour, const char* hook, F&& call) {
    GuardedCall([&] { return HookContext(behaviour, hook); }, call);
}

}  // namespace engine
