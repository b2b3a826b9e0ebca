#include "engine/flowgraph/FlowMachine.h"

#include "engine/core/GameObject.h"

namespace engine {

void FlowMachine::SetAsset(std::shared_ptr<FlowGraphAsset> asset) {
    asset_ = std::move(asset);
    graph_ = asset_ ? FlowGraph::Instantiate(asset_->graph, gameObject()) : nullptr;
    started_ = false;
    if (isActiveAndEnabled()) StartOnce();
}

void FlowMachine::TriggerCustomEvent(const std::string& name) {
    // A local copy: a listener may end the story and destroy this machine.
    if (auto graph = graph_) graph->TriggerCustomEvent(name);
}

void FlowMachine::OnEnable() { StartOnce(); }

void FlowMachine::OnDestroy() { graph_.reset(); }

void FlowMachine::StartOnce() {
    if (started_ || !graph_) return;
    started_ = true;
    auto graph = graph_;
    graph->Start();
}

}  // namespace engine
