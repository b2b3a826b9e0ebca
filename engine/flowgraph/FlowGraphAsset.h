#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/flowgraph/FlowGraphDefinition.h"

namespace engine {

/// An authored flow graph (a story's graph) as loaded by resource path; the graph format is
/// described with FlowGraphDefinition.
struct FlowGraphAsset {
    std::string name;
    nlohmann::json definition;
    /// The checked graph that instances are made from.
    std::shared_ptr<const FlowGraphDefinition> graph;

    /// Parses and checks an authored graph document; nullptr (with errors naming `path` and the
    /// node logged) when it is not JSON or not a sound graph.
    static std::shared_ptr<FlowGraphAsset> FromText(const std::string& path, const std::string& text);
};

}  // namespace engine
