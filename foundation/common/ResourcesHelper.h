#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/flowgraph/FlowGraphAsset.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"

/// Resource-path loaders for item templates and story flow graphs.
class ResourcesHelper {
public:
    static constexpr const char* RESOURCES_PATH = "Assets/Resources/";
    static constexpr const char* UNLOCKABLE_ITEM_FOLDER = "Unlockable Items/";
    static constexpr const char* STORY_FLOW_FOLDER = "Story Flows/";

    /// The item template "Unlockable Items/<name>", or nullptr when there is none.
    static std::shared_ptr<engine::Template> GetUnlockableItem(const std::string& name);
    /// The story graph "Story Flows/<name>", loaded at once; nullptr when absent or unreadable.
    static std::shared_ptr<engine::FlowGraphAsset> GetStoryTimeFlow(const std::string& name);
    /// Loads the story graph in the background at low priority; `onFlowGet` gets it (or nullptr).
    static void GetStoryTimeFlowAsync(const std::string& name,
                                      std::function<void(std::shared_ptr<engine::FlowGraphAsset>)> onFlowGet);
    /// The background loading priority last asked for.
    static engine::ThreadPriority backgroundLoadingPriority();
};
