/*
 * Holds two maps from class name to factory: the one Create looks in, and a copy of the start-up
 * registrations that the test reset puts back.
 */
#include "ads/AdServiceRegistry.h"

#include <map>

#include "engine/core/Service.h"

namespace Plumora {
namespace {

// A static inside the function is built on the first call, so registrars in other source files can
// run before this file's own statics.
std::map<std::string, AdServiceRegistry::Factory>& Factories() {
    static std::map<std::string, AdServiceRegistry::Factory> factories;
    return factories;
}

std::map<std::string, AdServiceRegistry::Factory>& FactoriesAtStart() {
    static std::map<std::string, AdServiceRegistry::Factory> factories;
    return factories;
}

// A test's stand-in adapters go with the test: the test base resets each tracked class.
const bool resetTracked = (engine::ServiceRegistry::Track([] { Factories() = FactoriesAtStart(); }), true);

}  // namespace

void AdServiceRegistry::RegisterAtStart(const std::string& className, Factory factory) {
    FactoriesAtStart()[className] = factory;
    Register(className, std::move(factory));
}

void AdServiceRegistry::Register(const std::string& className, Factory factory) {
    Factories()[className] = std::move(factory);
}

std::shared_ptr<AdService> AdServiceRegistry::Create(const std::string& className) {
    auto it = Factories().find(className);
    // An empty factory counts as unknown, since calling an empty std::function throws.
    if (it == Factories().end() || !it->second) return nullptr;
    return it->second();
}

}  // namespace Plumora
