// Story graph files: any text loads or is refused with a logged error; a graph that loads runs its
// start flows, custom events and every waiting unit's continuation without crashing or hanging.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/flowgraph/FlowGraph.h"
#include "engine/flowgraph/FlowGraphAsset.h"
#include "fuzz/FuzzSupport.h"
#include "story/units/base/BaseUnit.h"

namespace {

/// Units need a world to make their scene objects in; one for the whole run.
engine::Engine& World() {
    static engine::Engine engine;
    return engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    World();
    std::string text(reinterpret_cast<const char*>(data), size);
    auto asset = engine::FlowGraphAsset::FromText("Story Flows/Fuzz", text);
    if (!asset) return 0;
    FUZZ_CHECK(asset->graph != nullptr);
    engine::GameObject* owner = engine::GameObject::Create("StoryGraph");
    auto graph = engine::FlowGraph::Instantiate(asset->graph, owner);
    FUZZ_CHECK(graph != nullptr);
    FUZZ_CHECK(graph->variables().size() == asset->graph->variables.size());
    graph->Start();
    graph->TriggerCustomEvent("SkipStoryTime");
    // Every waiting story unit goes on as if its service had called back.
    for (const auto& unit : graph->units())
        if (auto* waiting = dynamic_cast<BaseUnit*>(unit.get()); waiting && waiting->graphHandle.IsValid())
            waiting->OnActionComplete();
    graph.reset();
    engine::DestroyImmediate(owner);
    return 0;
}
