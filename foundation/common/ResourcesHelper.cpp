#include "foundation/common/ResourcesHelper.h"

#include "engine/core/Scene.h"

namespace {

engine::ThreadPriority loadingPriority = engine::ThreadPriority::Normal;

// A graph is either registered as an asset or authored as a JSON document at the same path; either
// way it is checked before a story may run it.
std::shared_ptr<engine::FlowGraphAsset> LoadGraph(const std::string& path) {
    if (auto asset = engine::Resources::Load<engine::FlowGraphAsset>(path)) {
        if (!asset->graph) asset->graph = engine::FlowGraphDefinition::Load(path, asset->definition);
        return asset->graph ? asset : nullptr;
    }
    auto text = engine::Resources::Load<engine::TextAsset>(path);
    return text ? engine::FlowGraphAsset::FromText(path, text->text) : nullptr;
}

}  // namespace

std::shared_ptr<engine::Template> ResourcesHelper::GetUnlockableItem(const std::string& name) {
    return engine::Resources::Load<engine::Template>(std::string(UNLOCKABLE_ITEM_FOLDER) + name);
}

std::shared_ptr<engine::FlowGraphAsset> ResourcesHelper::GetStoryTimeFlow(const std::string& name) {
    return LoadGraph(std::string(STORY_FLOW_FOLDER) + name);
}

void ResourcesHelper::GetStoryTimeFlowAsync(const std::string& name,
                                            std::function<void(std::shared_ptr<engine::FlowGraphAsset>)> onFlowGet) {
    loadingPriority = engine::ThreadPriority::Low;
    std::string path = std::string(STORY_FLOW_FOLDER) + name;
    // The load itself completes a frame later; the graph is read then.
    engine::Resources::LoadAsync<engine::TextAsset>(path, [path, onFlowGet](std::shared_ptr<engine::TextAsset>) {
        auto graph = LoadGraph(path);
        if (onFlowGet) onFlowGet(graph);
    });
}

engine::ThreadPriority ResourcesHelper::backgroundLoadingPriority() { return loadingPriority; }
