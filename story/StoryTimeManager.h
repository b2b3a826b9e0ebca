#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

class StoryTimeManagerData;

/// The story manager of the "House" scene (scene lifetime; absent elsewhere, where every story
/// flag counts as false).
class StoryTimeManager : public engine::Behaviour {
public:
    /// The live manager, set by Initialize and cleared when it is destroyed.
    static inline engine::Ref<StoryTimeManager> Instance;

    /// Raised once each time the house's story manager has initialised, after the saved story
    /// lists were read.
    static inline engine::Event<> OnStoryTimeManagerLoad{true};
    /// Raised with the story key when a story has started (not when it fails to start).
    static inline engine::Event<std::string> OnStoryTimeStarted{true};
    /// Raised with the story key when a story is completed for the first time.
    static inline engine::Event<std::string> OnStoryTimeFinished{true};

    /// The story catalogue.
    std::shared_ptr<StoryTimeManagerData> manager;
    /// Every story ever completed (kept in the saved data).
    std::vector<std::string> FinishedStoryTimes;

    /// From the moment a story starts until the house is restored at its end.
    bool isStoryTimePlaying() const { return isStoryTimePlaying_; }
    void SetIsStoryTimePlaying(bool playing) { isStoryTimePlaying_ = playing; }

    /// Becomes the live manager.
    void Initialize();

    /// A second manager destroys its object; the first initialises.
    void Start() override;
    void OnDestroy() override;

private:
    bool isStoryTimePlaying_ = false;
};
