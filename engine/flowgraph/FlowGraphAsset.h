#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

/// An authored flow graph (a story's graph) as loaded by resource path; the flow-graph runtime
/// builds a running graph from its definition.
struct FlowGraphAsset {
    std::string name;
    nlohmann::json definition;

    /// Parses an authored graph document; nullptr (with an error naming `path` logged) when it is not JSON.
    static std::shared_ptr<FlowGraphAsset> FromText(const std::string& path, const std::string& text);
};

}  // namespace engine
