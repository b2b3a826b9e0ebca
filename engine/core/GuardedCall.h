#pragma once
#include <exception>
#include <string>
#include <typeinfo>

#include "engine/core/Behaviour.h"
#include "platform/Log.h"

namespace engine {

/// Calls a behaviour's hook; an exception is logged with the class and hook, and the caller goes on.
template <class F>
void CallGuarded(Behaviour* behaviour, const char* hook, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        platform::Log::Exception(std::string(typeid(*behaviour).name()) + "." + hook + ": " + e.what());
    } catch (...) {
        platform::Log::Exception(std::string(typeid(*behaviour).name()) + "." + hook + ": unknown exception");
    }
}

}  // namespace engine
