/*
 * Turns the text of a graph document into an asset in two stages, JSON parsing and then the graph
 * check, and gives nullptr as soon as either fails.
 */
#include "engine/flowgraph/FlowGraphAsset.h"

#include "platform/Log.h"

namespace engine {

std::shared_ptr<FlowGraphAsset> FlowGraphAsset::FromText(const std::string& path, const std::string& text) {
    // With exceptions turned off, bad text gives a discarded value instead of a throw.
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        platform::Log::Error("Flow graph '" + path + "' is not valid JSON; it was not loaded.");
        return nullptr;
    }
    auto graph = FlowGraphDefinition::Load(path, parsed);
    if (!graph) return nullptr;
    auto asset = std::make_shared<FlowGraphAsset>();
    auto slash = path.find_last_of('/');
    asset->name = slash == std::string::npos ? path : path.substr(slash + 1);
    asset->definition = std::move(parsed);
    asset->graph = std::move(graph);
    return asset;
}

}  // namespace engine
