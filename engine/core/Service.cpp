/*
 * Stores a reset callback per service type and runs them on ResetAll, keeping them listed since
 * Set tracks just once.
 */
#include "engine/core/Service.h"

namespace engine {
namespace {
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

void ServiceRegistry::Track(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void ServiceRegistry::ResetAll() {
    for (auto& reset : Resets()) reset();
}

}  // namespace engine
