#include "ads/AdServiceRegistry.h"

#include <map>

namespace Plumora {
namespace {

std::map<std::string, AdServiceRegistry::Factory>& Factories() {
    static std::map<std::string, AdServiceRegistry::Factory> factories;
    return factories;
}

}  // namespace

void AdServiceRegistry::Register(const std::string& className, Factory factory) {
    Factories()[className] = std::move(factory);
}

std::shared_ptr<AdService> AdServiceRegistry::Create(const std::string& className) {
    auto it = Factories().find(className);
    if (it == Factories().end() || !it->second) return nullptr;
    return it->second();
}

}  // namespace Plumora
