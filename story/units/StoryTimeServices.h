#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

class Animal;
namespace engine {
struct Sprite;
}

/// What the story units ask of the story manager (the house's `StoryTimeManager` provides them
/// while a story plays; tests install their own). Units reach it through Instance and do nothing
/// when there is none.
class StoryTimeServices {
public:
    using Callback = std::function<void()>;

    virtual ~StoryTimeServices() = default;

    /// Calls `onActionComplete` after `time` seconds of scaled game time (never before returning).
    virtual void DelayedInvoke(float time, Callback onActionComplete) = 0;
    /// Readies the creatures for the story, then calls `onComplete` (at once for an empty list).
    virtual void SetupAnimals(const std::vector<Animal*>& animals, Callback onComplete) = 0;
    /// Ends the playing story and restores the house.
    virtual void EndStoryTime(const std::vector<Animal*>& animals) = 0;
    /// Shows the instruction picture for `time` seconds, then calls `callback`.
    virtual void ShowInstructions(float time, std::shared_ptr<engine::Sprite> image, Callback callback) = 0;
    /// Shows (true) or hides the TV show.
    virtual void ShowTV(bool active) = 0;

    /// The services in use, or nullptr.
    static StoryTimeServices* Instance() { return instance_ ? raw_ : nullptr; }
    /// `services` must be an engine object (a behaviour) so a destroyed one reads as none.
    template <class T>
    static void SetInstance(T* services) {
        instance_ = engine::Ref<engine::Object>(services);
        raw_ = services;
    }

private:
    static inline engine::Ref<engine::Object> instance_;
    static inline StoryTimeServices* raw_ = nullptr;
};
