#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/flowgraph/FlowGraph.h"
#include "engine/flowgraph/FlowGraphAsset.h"

namespace engine {

/// Runs a graph asset on its scene object, which owns the graph. The instance is made when the
/// asset is set, so its variables can be bound first; the graph starts when the component is
/// first enabled on an active object (a story's graph object is kept inactive until then).
class FlowMachine : public Behaviour {
public:
    /// Makes the graph instance; starts it at once when the component is already active.
    void SetAsset(std::shared_ptr<FlowGraphAsset> asset);
    const std::shared_ptr<FlowGraphAsset>& asset() const { return asset_; }

    /// The instance, or nullptr without a loaded asset.
    FlowGraph* graph() const { return graph_.get(); }
    /// Nothing when the graph has not been made.
    void TriggerCustomEvent(const std::string& name);
    bool started() const { return started_; }

    void OnEnable() override;
    void OnDestroy() override;

private:
    void StartOnce();

    std::shared_ptr<FlowGraphAsset> asset_;
    std::shared_ptr<FlowGraph> graph_;
    bool started_ = false;
};

}  // namespace engine
