/*
 * Keeps the ordered layer names in one function-local list, built on first use, which lookups turn
 * into positions and SetLayers swaps as a whole.
 */
#include "engine/render/SortingLayer.h"

#include <algorithm>

#include "engine/core/RegistryLog.h"

namespace engine {
namespace {
std::vector<std::string>& List() {
    static std::vector<std::string> names{"Default", "ForeGround"};
    return names;
}
}  // namespace

int SortingLayer::GetLayerValueFromName(const std::string& name) {
    const auto& names = List();
    auto found = std::find(names.begin(), names.end(), name);
    if (found != names.end()) return static_cast<int>(found - names.begin());
    RegistryLog::ReportUnknown("Sorting layer", name);
    // "Default" is searched by name because SetLayers may move it; a list without it gives
    // position 0.
    auto fallback = std::find(names.begin(), names.end(), "Default");
    return fallback != names.end() ? static_cast<int>(fallback - names.begin()) : 0;
}

void SortingLayer::SetLayers(std::vector<std::string> names) { List() = std::move(names); }

const std::vector<std::string>& SortingLayer::layers() { return List(); }

}  // namespace engine
