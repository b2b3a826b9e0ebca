/*
 * Turns the exception in flight into one log line and builds hook labels.
 */
#include "engine/core/GuardedCall.h"

#include <exception>
#include <typeinfo>

#include "engine/core/Behaviour.h"
#include "platform/Log.h"

namespace engine {

void LogCaughtException(std::string_view context) {
    std::string text(context);
    try {
        // Rethrows the current exception to recover its type; with none in flight, this calls
        // std::terminate.
        throw;
    } catch (const std::exception& e) {
        text += std::string(": ") + e.what();
    } catch (...) {
        text += ": unknown exception";
    }
    platform::Log::Exception(text);
}

std::string HookContext(const Behaviour* behaviour, const char* hook) {
    return std::string(typeid(*behaviour).name()) + "." + hook;
}

}  // namespace engine
