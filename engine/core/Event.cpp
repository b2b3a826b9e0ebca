/*
 * Collects static events' clearing callbacks and runs them in registration order.
 */
#include "engine/core/Event.h"

namespace engine {
namespace {
std::vector<std::function<void()>>& Clearers() {
    // Built on first use, so events constructed during static initialization can register.
    static std::vector<std::function<void()>> clearers;
    return clearers;
}
}  // namespace

void EventRegistry::Track(std::function<void()> clear) { Clearers().push_back(std::move(clear)); }

void EventRegistry::ClearAll() {
    // Callbacks stay listed for later calls.
    for (auto& clear : Clearers()) clear();
}

}  // namespace engine
