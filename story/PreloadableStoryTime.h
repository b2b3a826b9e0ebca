#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"

namespace engine {
struct FlowGraphAsset;
}

/// Which waiting flow asset the preloader loads next: High before Low.
enum class LoadPriority { High = 0, Low = 1 };

enum class PreloadableState { NotStarted = 0, Loading = 1, Done = 2 };

/// One story's flow asset as the preloader holds it: loaded once in the background and kept.
class PreloadableStoryTime : public std::enable_shared_from_this<PreloadableStoryTime> {
public:
    using Prefab = std::shared_ptr<engine::FlowGraphAsset>;
    using StateChangedEvent = engine::Event<PreloadableState>;
    /// Receives the loaded asset (null when the resources lack it).
    using LoadCallback = std::function<void(Prefab)>;

    /// Queued with this priority (set by the container).
    LoadPriority priority = LoadPriority::Low;
    /// Raised on every state change, also when the state is set to the value it already has.
    StateChangedEvent OnStateChanged;
    /// The loaded flow asset; null until Done (and after it when the asset is missing).
    Prefab Template;
    /// The story's flow asset name in "Story Flows/".
    std::string st;

    explicit PreloadableStoryTime(std::string flowAssetName) : st(std::move(flowAssetName)) {}

    PreloadableState State() const { return state; }
    void SetState(PreloadableState value);

    /// Starts the background load unless it is loading or done (then `onLoad` is not called).
    /// Hold the entry in a shared_ptr: the load keeps it alive until it completes.
    void Load(LoadCallback onLoad);
    /// The asset at once when done, else after Load.
    void GetStoryTime(LoadCallback onGet);

private:
    PreloadableState state = PreloadableState::NotStarted;
};
