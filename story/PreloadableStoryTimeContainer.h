#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "story/PreloadableStoryTime.h"

/// The story manager's background loader of story flow assets. A new entry starts at once when
/// nothing loads, else it waits; after each completion the first waiting High entry (in insertion
/// order) loads, else the first waiting Low one. A High request (the story being opened) starts at
/// once even beside a running load. Loaded entries stay until removed. Main thread.
class PreloadableStoryTimeContainer {
public:
    using OnLoadCompleteEvent = engine::Event<std::string>;

    /// Entries by story key, in insertion order.
    std::vector<std::pair<std::string, std::shared_ptr<PreloadableStoryTime>>> Prefabs;
    /// Raised with the story key when its flow asset has finished loading (also for an entry
    /// removed while it loaded). The container's own handler runs first.
    OnLoadCompleteEvent OnLoad;
    /// A load is in flight.
    bool IsLoading = false;

    PreloadableStoryTimeContainer();
    PreloadableStoryTimeContainer(const PreloadableStoryTimeContainer&) = delete;
    PreloadableStoryTimeContainer& operator=(const PreloadableStoryTimeContainer&) = delete;

    /// Stores the entry with `priority` and queues it at Low; a key already present keeps its entry.
    void Add(const std::string& stKey, std::shared_ptr<PreloadableStoryTime> preloadable, LoadPriority priority);
    /// False for an unknown key. A Low request while a load runs leaves the entry waiting as it
    /// is; otherwise the entry takes `priority` and starts when it has not.
    bool TryQueueLoad(const std::string& stKey, LoadPriority priority);
    /// Starts the entry's load; its completion raises OnLoad(stKey).
    void StartLoading(const std::string& stKey);
    /// Starts the first waiting High entry, else the first waiting Low one.
    void TryLoadingNext();
    /// Forgets the entry; a load in flight for it still completes and raises OnLoad.
    void RemoveStoryTime(const std::string& stKey);
    /// The entry, or null.
    std::shared_ptr<PreloadableStoryTime> Find(const std::string& stKey) const;

private:
    void OnLoadComplete(const std::string& stKey);

    /// Completions arriving after the container is gone are dropped.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
