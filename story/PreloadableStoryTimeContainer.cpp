/*
 * Keeps story flow loads going one after another: queuing an entry starts its load, the completion
 * raises OnLoad, and the handler registered in the constructor picks the next waiting entry.
 * IsLoading is the shared switch: while it is set, Low requests return without starting anything
 * and rely on that later pick.
 */
#include "story/PreloadableStoryTimeContainer.h"

#include <algorithm>

PreloadableStoryTimeContainer::PreloadableStoryTimeContainer() {
    OnLoad.Add([this](const std::string& stKey) { OnLoadComplete(stKey); });
}

std::shared_ptr<PreloadableStoryTime> PreloadableStoryTimeContainer::Find(const std::string& stKey) const {
    auto found = std::find_if(Prefabs.begin(), Prefabs.end(), [&](const auto& entry) { return entry.first == stKey; });
    return found == Prefabs.end() ? nullptr : found->second;
}

void PreloadableStoryTimeContainer::Add(const std::string& stKey, std::shared_ptr<PreloadableStoryTime> preloadable,
                                        LoadPriority priority) {
    if (!preloadable || Find(stKey)) return;
    preloadable->priority = priority;
    Prefabs.emplace_back(stKey, std::move(preloadable));
    // Queued at Low whatever `priority` says, so adding never starts a second load beside a
    // running one. An entry added as High meanwhile keeps High and is picked before the Low ones.
    TryQueueLoad(stKey, LoadPriority::Low);
}

bool PreloadableStoryTimeContainer::TryQueueLoad(const std::string& stKey, LoadPriority priority) {
    std::shared_ptr<PreloadableStoryTime> entry = Find(stKey);
    if (!entry) return false;
    if (priority == LoadPriority::Low && IsLoading) return true;
    entry->priority = priority;
    if (entry->State() == PreloadableState::NotStarted) StartLoading(stKey);
    return true;
}

void PreloadableStoryTimeContainer::StartLoading(const std::string& stKey) {
    std::shared_ptr<PreloadableStoryTime> entry = Find(stKey);
    // Only an entry that has not started gets a completion that would clear IsLoading again.
    if (!entry || entry->State() != PreloadableState::NotStarted) return;
    IsLoading = true;
    std::weak_ptr<bool> alive = alive_;
    entry->Load([this, alive, stKey](PreloadableStoryTime::Prefab) {
        if (alive.expired()) return;
        OnLoad.Invoke(stKey);
    });
}

void PreloadableStoryTimeContainer::TryLoadingNext() {
    for (LoadPriority wanted : {LoadPriority::High, LoadPriority::Low})
        for (const auto& [key, entry] : Prefabs)
            if (entry->State() == PreloadableState::NotStarted && entry->priority == wanted) {
                StartLoading(key);
                return;
            }
}

void PreloadableStoryTimeContainer::RemoveStoryTime(const std::string& stKey) {
    Prefabs.erase(std::remove_if(Prefabs.begin(), Prefabs.end(), [&](const auto& entry) { return entry.first == stKey; }),
                  Prefabs.end());
}

void PreloadableStoryTimeContainer::OnLoadComplete(const std::string&) {
    // Recounted, not just cleared, since a High load may run beside the one that finished: if A
    // and B load together and A completes, B keeps IsLoading true and the next pick waits for B.
    IsLoading = std::any_of(Prefabs.begin(), Prefabs.end(),
                            [](const auto& entry) { return entry.second->State() == PreloadableState::Loading; });
    if (!IsLoading) TryLoadingNext();
}
