#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Service.h"

/// What story time tells the rest of the game. It stands this low so that the kit, the windows,
/// the creatures, the items and the house can listen and ask without reaching up into story
/// time; `StoryTimeManager` raises these events (under the same names) and answers the state.
struct StoryTimeEvents {
    /// Raised once each time the house's story manager has initialised, between its two loads of
    /// the story lists: a handler that subscribes to the unlock and lock events here hears one of
    /// them for every unfinished story right after.
    static inline engine::Event<> OnStoryTimeManagerLoad{true};
    /// Raised with the story key when a story has started (not when it fails to start).
    static inline engine::Event<std::string> OnStoryTimeStarted{true};
    /// Raised with the story key when a story is completed for the first time.
    static inline engine::Event<std::string> OnStoryTimeFinished{true};
    /// Raised when a story becomes available (also again for one already active; never for a
    /// finished one).
    static inline engine::Event<std::string> OnStoryTimeUnlocked{true};
    /// Raised when a story stops being available, also when it has finished.
    static inline engine::Event<std::string> OnStoryTimeLocked{true};
};

/// The live story manager's state, for folders below story time. Absent outside the house,
/// where every story flag counts as false.
class IStoryTimeState {
public:
    virtual ~IStoryTimeState() = default;
    /// From the moment a story starts until the house is restored at its end.
    virtual bool IsStoryTimePlaying() const = 0;
    /// While the opening animation of a story marker runs.
    virtual bool IsStoryTimeStarting() const = 0;
    /// Whether the story has ever been completed.
    virtual bool IsStoryTimeFinished(const std::string& key) const = 0;
    /// How many stories have ever been completed.
    virtual int FinishedStoryTimeCount() const = 0;
};

namespace storytime {
inline IStoryTimeState* State() { return engine::Service<IStoryTimeState>::Get(); }
inline bool IsPlaying() {
    const IStoryTimeState* state = State();
    return state && state->IsStoryTimePlaying();
}
inline bool IsStarting() {
    const IStoryTimeState* state = State();
    return state && state->IsStoryTimeStarting();
}
}  // namespace storytime
